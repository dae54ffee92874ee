// kalven-tool preview: a top view of a course with its gates, objects and start point.
#include <string>

#include "object/world.h"
#include "tools/args.h"
#include "tools/course.h"
#include "image/png.h"
#include "tools/place.h"
#include "tools/tool.h"
#include "tools/topview.h"

namespace {

// Draws a course from above into a PNG. RunPreview settles its options first, then enters the
// directories, loads the course, lets DrawTopView fill a canvas and writes the pixels out. The
// loaded objects live outside this function, so they must stay until the drawing is done and be
// removed at the end.
constexpr const char* NAME = "preview";

int RunPreview(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string out, scaleArg = "2", problem, course;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    const bool haveOut = TakeOption(args, "-o", out);
    TakeOption(args, "--scale", scaleArg);
    if (!TakeCourseName(args, {"-o", "--scale"}, course, problem))
        return UsageError(NAME, problem);
    if (!haveOut)
        return UsageError(NAME, "missing -o FILE.png");
    long scale = 0;
    // ParseLong is tested first, so the range check sees a parsed number. The default "2" goes the
    // same way as a given value.
    if (!ParseLong(scaleArg, scale) || scale < 1 || scale > 4)
        return UsageError(NAME, "--scale '" + scaleArg + "' outside 1 to 4");

    if (!EnterCoursePlace(place, {&out}, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }
    CourseInfo info;
    if (!LoadCourse(course, info))
        return 1;
    const TopView v{static_cast<int>(scale)};
    // 512 world units each way: scale 4 makes a canvas of 2048 x 2048 pixels.
    CCanvas canvas(512 * v.scale, 512 * v.scale);
    DrawTopView(canvas, v);
    // The result is kept in ok so that the objects are removed whether or not the picture could be
    // written.
    const bool ok = WritePng(out, canvas.width, canvas.height, canvas.rgb);
    RemoveAllObject();
    return ok ? 0 : 1;
}

const ToolCommand previewCommand(
    "preview", "preview COURSE -o FILE.png [--scale N] [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: a top view of COURSE's landscape in its colours, world X to the\n"
    "right and Y downward from -256 to 256 (the whole landscape once, the start point 0,0\n"
    "in the middle, heading 0 pointing up), N pixels per unit (1 to 4, default 2). On it:\n"
    "each gate's opening as a bar with its number (yellow; the finish gates red and marked\n"
    "\"Finish\"), the route from the start through the gates in order (dashed), every\n"
    "object's polygons seen from above, and the start point with the start heading.",
    RunPreview);

}  // namespace
