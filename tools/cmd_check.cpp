// kalven-tool check: every problem of a course's files, with file and line.
#include <cstdio>
#include <string>

#include "gen/generate.h"
#include "object/world.h"
#include "platform/output.h"
#include "tools/args.h"
#include "tools/check.h"
#include "tools/course.h"
#include "tools/tool.h"
#include "voxel/map.h"

namespace {

constexpr const char* NAME = "check";

// Gliders start 10 units above the ground at the origin; ground higher than that under
// a start position crashes the glider in the first frame.
void CheckStart(const std::string& trn, Problems& out)
{
    const float start = GroundAt(0, 0) + 10.0f;
    for (const float x : {0.0f, 2.5f, -2.5f}) {
        const float ground = GroundAt(x, 0);
        if (ground > start)
            out.Add(trn, 0, "the ground at the start point %.1f,0 (%.2f) lies above the start height %.2f: the glider "
                    "crashes at once", static_cast<double>(x), static_cast<double>(ground), static_cast<double>(start));
    }
}

int RunCheck(const ToolArgs& argsIn)
{
    std::string course, problem;
    if (!TakeCourseName(argsIn, {}, course, problem))
        return UsageError(NAME, problem);

    Problems out;
    const LevelsEntry entry = CheckLevels(course, out);
    const std::string trn = course + ".TRN";
    bool haveTerrain = false;
    if (CheckTrn(trn, out) && entry.found) {
        const bool wasSilent = consoleSilent;
        consoleSilent = true;  // progress lines, and the note on a LIGHTREFLECTION of 0
        generate(trn.c_str(), entry.seed);
        consoleSilent = wasSilent;
        haveTerrain = true;
        CheckStart(trn, out);
    }
    CheckColors("COLORS", out);
    CheckColors(course + ".COL", out);
    CheckWorld(course + ".OBJ", haveTerrain, out);
    RemoveAllObject();

    for (const std::string& l : out.lines)
        printf("%s\n", l.c_str());
    if (out.lines.empty())
        printf("%s: no problems\n", course.c_str());
    else
        printf("%s: %zu problem%s\n", course.c_str(), out.lines.size(), out.lines.size() == 1 ? "" : "s");
    return out.lines.empty() ? 0 : 1;
}

const ToolCommand checkCommand(
    "check", "check COURSE",
    "In a data directory: checks COURSE's files and prints every problem as FILE:LINE: message\n"
    "(line 0: the file as a whole). The course's record in \"levels\"; the height-\n"
    "transformation file COURSE.TRN (18 header numbers, LIGHTREFLECTION not 0, at least one\n"
    "control point, raw heights ascending and final heights within 0 to 1023); COLORS and\n"
    "COURSE.COL (every line an entry N:R,G,B or >N:R,G,B with values 0 to 255); the shape\n"
    "library OBJECTS (read to its EOF, nothing refused, glider1 and glider2 there); COURSE.OBJ\n"
    "(read to its EOF, nothing refused, no unknown shape, at least one gate, no gate number\n"
    "twice, a finish gate with the highest number, every gate's opening passable and above\n"
    "the generated ground); the ground at the start. Exit status 0 only without a problem.",
    RunCheck);

}  // namespace
