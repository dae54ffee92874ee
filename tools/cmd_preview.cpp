// kalven-tool preview: a top view of a course with its gates, objects and start point.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "main/colors.h"
#include "object/brep.h"
#include "object/world.h"
#include "tools/args.h"
#include "tools/canvas.h"
#include "tools/course.h"
#include "tools/png.h"
#include "tools/tool.h"
#include "voxel/map.h"

namespace {

constexpr const char* NAME = "preview";
const Rgb GATE{255, 230, 40}, FINISH{255, 60, 40}, OBJECT{235, 235, 235}, START{40, 255, 255},
    ROUTE{255, 255, 255};

// The picture shows world X and Y from -256 to 256 (the whole landscape once, the start
// in the middle, -Y up), `scale` pixels per unit.
struct View {
    int scale;
    // Positions wrap onto the one landscape shown.
    // (Far out, the product would lose the wrap to rounding; fmod is exact there.)
    static float Wrap(float v)
    {
        if (std::fabs(v) < 1e6f)
            return v - 512.0f * std::floor((v + 256.0f) / 512.0f);
        const float w = std::fmod(v + 256.0f, 512.0f);
        return (w < 0.0f ? w + 512.0f : w) - 256.0f;
    }
    int X(float x) const { return static_cast<int>(std::floor((Wrap(x) + 256.0f) * scale)); }
    int Y(float y) const { return static_cast<int>(std::floor((Wrap(y) + 256.0f) * scale)); }
};

void DrawGround(CCanvas& c, const View& v)
{
    for (int py = 0; py < c.height; ++py) {
        const float y = (py + 0.5f) / v.scale - 256.0f;
        for (int px = 0; px < c.width; ++px) {
            const float x = (px + 0.5f) / v.scale - 256.0f;
            const auto& col = colors[64 + (GroundCell(x, y) & 63)];
            c.Plot(px, py, {col[1], col[2], col[3]});
        }
    }
}

// An object's polygons seen from above, and a dot where it stands.
void DrawObject(CCanvas& c, const View& v, const CObject& o)
{
    if (const CLook* k = o.m_pCurLook) {
        for (int32_t i = 0; i < k->m_nPolyNum; ++i) {
            const CPolygon& poly = k->m_pPolyList[i];
            for (int32_t j = 0; j < poly.m_nVertNum; ++j) {
                const CVector a = o.m_vPosition + o.m_mSystem * k->m_pVertList[poly.m_pVertTab[j]].m_vCorner;
                const CVector b = o.m_vPosition +
                                  o.m_mSystem * k->m_pVertList[poly.m_pVertTab[(j + 1) % poly.m_nVertNum]].m_vCorner;
                // An edge that wraps round the landscape's edge is left out.
                if (std::fabs(View::Wrap(a.X) - View::Wrap(b.X)) < 256 && std::fabs(View::Wrap(a.Y) - View::Wrap(b.Y)) < 256)
                    c.Line(v.X(a.X), v.Y(a.Y), v.X(b.X), v.Y(b.Y), OBJECT);
            }
        }
    }
    c.Dot(v.X(o.m_vPosition.X), v.Y(o.m_vPosition.Y), 1, OBJECT);
}

// The gates in the order they are flown: the opening as a bar, its number beside it.
void DrawGates(CCanvas& c, const View& v)
{
    std::vector<const CGoal*> order;
    for (const CGoal* g = pAllGoals; g; g = g->m_pLink)
        order.push_back(g);
    std::stable_sort(order.begin(), order.end(),
                     [](const CGoal* a, const CGoal* b) { return a->number < b->number; });
    float lastX = 0, lastY = 0;  // the route starts at the start point
    for (const CGoal* g : order) {
        const float cx = 0.5f * (g->m_vTopLeft.X + g->m_vBottomRight.X);
        const float cy = 0.5f * (g->m_vTopLeft.Y + g->m_vBottomRight.Y);
        if (std::fabs(View::Wrap(cx) - View::Wrap(lastX)) < 256 && std::fabs(View::Wrap(cy) - View::Wrap(lastY)) < 256)
            c.Line(v.X(lastX), v.Y(lastY), v.X(cx), v.Y(cy), ROUTE, 1, true);
        lastX = cx;
        lastY = cy;
    }
    for (const CGoal* g : order) {
        const Rgb& col = g->finish ? FINISH : GATE;
        c.Line(v.X(g->m_vTopLeft.X), v.Y(g->m_vTopLeft.Y), v.X(g->m_vBottomRight.X), v.Y(g->m_vBottomRight.Y),
               col, v.scale + 2);
        const float cx = 0.5f * (g->m_vTopLeft.X + g->m_vBottomRight.X);
        const float cy = 0.5f * (g->m_vTopLeft.Y + g->m_vBottomRight.Y);
        const std::string label = std::to_string(g->number) + (g->finish ? " Finish" : "");
        c.Text(v.X(cx) + 3 * v.scale, v.Y(cy) - 12 * v.scale, label, col, v.scale);
    }
}

void DrawStart(CCanvas& c, const View& v)
{
    const int x = v.X(0), y = v.Y(0);
    c.Line(x - 4 * v.scale, y, x + 4 * v.scale, y, START, v.scale);
    c.Line(x, y + 4 * v.scale, x, y - 10 * v.scale, START, v.scale);  // heading 0: toward -Y
    c.Text(x + 3 * v.scale, y + 2 * v.scale, "start", START, v.scale);
}

int RunPreview(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string out, scaleArg = "2", problem, course;
    const bool haveOut = TakeOption(args, "-o", out);
    TakeOption(args, "--scale", scaleArg);
    if (!TakeCourseName(args, {"-o", "--scale"}, course, problem))
        return UsageError(NAME, problem);
    if (!haveOut)
        return UsageError(NAME, "missing -o FILE.png");
    long scale = 0;
    if (!ParseLong(scaleArg, scale) || scale < 1 || scale > 4)
        return UsageError(NAME, "--scale '" + scaleArg + "' outside 1 to 4");

    CourseInfo info;
    if (!LoadCourse(course, info))
        return 1;
    const View v{static_cast<int>(scale)};
    CCanvas canvas(512 * v.scale, 512 * v.scale);
    DrawGround(canvas, v);
    for (const CObject* o = pGameWorld; o; o = o->m_pLink)
        DrawObject(canvas, v, *o);
    DrawGates(canvas, v);
    DrawStart(canvas, v);
    const bool ok = WritePng(out, canvas.width, canvas.height, canvas.rgb);
    RemoveAllObject();
    return ok ? 0 : 1;
}

const ToolCommand previewCommand(
    "preview", "preview COURSE -o FILE.png [--scale N]",
    "In a data directory: a top view of COURSE's landscape in its colours, world X to the\n"
    "right and Y downward from -256 to 256 (the whole landscape once, the start point 0,0\n"
    "in the middle, heading 0 pointing up), N pixels per unit (1 to 4, default 2). On it:\n"
    "each gate's opening as a bar with its number (yellow; the finish gates red and marked\n"
    "\"Finish\"), the route from the start through the gates in order (dashed), every\n"
    "object's polygons seen from above, and the start point with the start heading.",
    RunPreview);

}  // namespace
