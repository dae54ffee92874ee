// kalven-tool icon: a small square picture of a course for the desktop's icon set.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "main/colors.h"
#include "object/world.h"
#include "tools/args.h"
#include "tools/canvas.h"
#include "tools/course.h"
#include "image/png.h"
#include "tools/place.h"
#include "tools/tool.h"

namespace {

// Draws a course as a small square PNG. The course is loaded first, because the goal list and the
// ground cells drawn from are global state. CourseArea then chooses the square of land to show,
// and the drawing steps share that square, so land and route line up. They paint over each other
// in order: ground, route, rim. The loaded objects are removed once the picture is written.
constexpr const char* NAME = "icon";
const Rgb GATE{255, 230, 40}, FINISH{255, 60, 40}, ROUTE{255, 255, 255}, RIM{20, 20, 20};

// The part of the landscape shown: a square of world units around the start and the gates.
struct Area {
    // x0, y0 is the corner with the smallest coordinates; it lands on pixel 0, 0.
    float x0, y0, side;
};

Area CourseArea()
{
    float minX = 0, maxX = 0, minY = 0, maxY = 0;  // the start point is always in it
    for (const CGoal* g = pAllGoals; g; g = g->m_pLink) {
        // A gate counts by its centre, the mean of its two corners, so it does not matter which
        // corner has the larger coordinate.
        const float cx = 0.5f * (g->m_vTopLeft.X + g->m_vBottomRight.X);
        const float cy = 0.5f * (g->m_vTopLeft.Y + g->m_vBottomRight.Y);
        minX = std::min(minX, cx);
        maxX = std::max(maxX, cx);
        minY = std::min(minY, cy);
        maxY = std::max(maxY, cy);
    }
    // The 48 units leave a margin of 24 on each side of the longer extent; above 512 the side is
    // cut to 512. With the start and one gate at (100, 0) the side is 148 and the corner (-24,
    // -74).
    const float side = std::min(512.0f, std::max(maxX - minX, maxY - minY) + 48.0f);
    return {0.5f * (minX + maxX) - 0.5f * side, 0.5f * (minY + maxY) - 0.5f * side, side};
}

// Each pixel the mean colour of the ground it covers, so small sizes stay calm.
void DrawGround(CCanvas& c, const Area& a)
{
    const float unit = a.side / c.width;  // world units per pixel
    // About one sample per world unit along each axis, at least 1 and at most 8. A side of 148 on
    // 64 pixels gives 2.31 units per pixel, so 3 x 3 samples; a side of 512 on 16 pixels gives 32
    // units, held at 8 x 8.
    const int samples = std::clamp(static_cast<int>(std::ceil(unit)), 1, 8);
    for (int py = 0; py < c.height; ++py) {
        for (int px = 0; px < c.width; ++px) {
            int sum[3] = {0, 0, 0};
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    // The half puts each sample in the middle of its part of the pixel: with 3
                    // samples at 1/6, 1/2 and 5/6 of its width.
                    const float x = a.x0 + (px + (sx + 0.5f) / samples) * unit;
                    const float y = a.y0 + (py + (sy + 0.5f) / samples) * unit;
                    // The low six bits of the cell choose among palette entries 64 to 127; the
                    // mask keeps the index in that range whatever the upper bits hold.
                    const auto& col = colors[64 + (GroundCell(x, y) & 63)];
                    for (int k = 0; k < 3; ++k)
                        sum[k] += col[k + 1];
                }
            }
            const int n = samples * samples;
            c.Plot(px, py, {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                            static_cast<uint8_t>(sum[2] / n)});
        }
    }
}

// The route from the start through the gates in their order, each gate a dot on it; below
// 48 pixels only the dots, one pixel each, so the land still shows.
void DrawRoute(CCanvas& c, const Area& a)
{
    const float scale = c.width / a.side;
    // Floor rather than a plain cast, which would round -0.3 up to 0 and pull a point just outside
    // the left edge into the first column.
    auto px = [&](float x) { return static_cast<int>(std::floor((x - a.x0) * scale)); };
    auto py = [&](float y) { return static_cast<int>(std::floor((y - a.y0) * scale)); };
    std::vector<const CGoal*> order;
    for (const CGoal* g = pAllGoals; g; g = g->m_pLink)
        order.push_back(g);
    // The list's own order need not be the flying order, so it is sorted by number; gates with
    // equal numbers keep their list order.
    std::stable_sort(order.begin(), order.end(), [](const CGoal* l, const CGoal* r) { return l->number < r->number; });
    const int thick = std::max(1, c.width / 64);
    // The route begins at world (0, 0), the start point that CourseArea keeps inside the square.
    int lastX = px(0), lastY = py(0);
    for (const CGoal* g : order) {
        const int x = px(0.5f * (g->m_vTopLeft.X + g->m_vBottomRight.X));
        const int y = py(0.5f * (g->m_vTopLeft.Y + g->m_vBottomRight.Y));
        if (c.width >= 48)
            c.Line(lastX, lastY, x, y, ROUTE, thick);
        lastX = x;
        lastY = y;
    }
    // Radius 0 below 48 pixels, 1 at the default 64, 10 at 512. The dots come in a second loop so
    // that no route line covers them.
    const int r = c.width / 48;
    for (const CGoal* g : order)
        c.Dot(px(0.5f * (g->m_vTopLeft.X + g->m_vBottomRight.X)), py(0.5f * (g->m_vTopLeft.Y + g->m_vBottomRight.Y)),
              r, g->finish ? FINISH : GATE);
}

void DrawRim(CCanvas& c)
{
    // One index serves all four edges, which relies on the canvas being square, as RunIcon makes
    // it.
    for (int i = 0; i < c.width; ++i) {
        c.Plot(i, 0, RIM);
        c.Plot(i, c.height - 1, RIM);
        c.Plot(0, i, RIM);
        c.Plot(c.width - 1, i, RIM);
    }
}

int RunIcon(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string out, sizeArg = "64", problem, course;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    const bool haveOut = TakeOption(args, "-o", out);
    TakeOption(args, "--size", sizeArg);
    if (!TakeCourseName(args, {"-o", "--size"}, course, problem))
        return UsageError(NAME, problem);
    if (!haveOut)
        return UsageError(NAME, "missing -o FILE.png");
    long size = 0;
    // The default "64" passes the same test as a given size. The limit of 512 also makes the casts
    // to int below lossless.
    if (!ParseLong(sizeArg, size) || size < 16 || size > 512)
        return UsageError(NAME, "--size '" + sizeArg + "' outside 16 to 512");

    if (!EnterCoursePlace(place, {&out}, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }
    CourseInfo info;
    if (!LoadCourse(course, info))
        return 1;
    CCanvas canvas(static_cast<int>(size), static_cast<int>(size));
    const Area area = CourseArea();
    DrawGround(canvas, area);
    DrawRoute(canvas, area);
    DrawRim(canvas);
    const bool ok = WritePng(out, canvas.width, canvas.height, canvas.rgb);
    // Comes after the last use of the goal list, and also runs when the PNG could not be written;
    // ok carries that result to the exit status.
    RemoveAllObject();
    return ok ? 0 : 1;
}

const ToolCommand iconCommand(
    "icon", "icon COURSE -o FILE.png [--size N] [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: a square picture of COURSE, N x N pixels (16 to 512, default\n"
    "64), for an icon: the landscape around the start and the gates in its colours, each\n"
    "pixel the mean of the ground it covers, the route from the start through the gates\n"
    "in order in white (from 48 pixels up), each gate a yellow dot (the finish red), a\n"
    "dark rim.",
    RunIcon);

}  // namespace
