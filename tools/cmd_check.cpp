// kalven-tool check: every problem of a course's files, with file and line.
#include <cstdio>
#include <string>

#include "gen/generate.h"
#include "object/world.h"
#include "platform/output.h"
#include "tools/args.h"
#include "tools/check.h"
#include "tools/course.h"
#include "tools/place.h"
#include "tools/tool.h"
#include "voxel/map.h"

namespace {

// Runs all checks of one course over a single Problems object and turns what they collected into
// printed lines and an exit status. The list, landscape and colour files come first, then the
// shapes and gates, because the opening test needs the generated ground. A check that finds
// something wrong does not stop the ones after it. CheckWorld also hands back the gates it found,
// which the strict rules use before the world is cleared.
constexpr const char* NAME = "check";

// Count(1, "problem") gives "1 problem", while 0 and 2 give "0 problems" and "2 problems". It
// suits only words whose plural adds an s.
std::string Count(size_t n, const char* what)
{
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

int RunCheck(const ToolArgs& argsIn)
{
    // The options are taken out of this copy one after another, so the course name is looked for
    // last, among what is left.
    ToolArgs args = argsIn;
    std::string course, problem;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    const bool strict = TakeFlag(args, "--strict");
    if (!TakeCourseName(args, {}, course, problem))
        return UsageError(NAME, problem);
    if (!EnterCoursePlace(place, {}, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }

    Problems out;
    const LevelsEntry entry = CheckLevels(CourseListPath(course), course, out);
    const std::string trn = CourseFilePath(course + ".TRN"), obj = CourseFilePath(course + ".OBJ");
    bool haveTerrain = false;
    // CheckTrn stands first in the condition so that its problems are noted even when the list has
    // no record of the course. Generating needs both: a usable file and the record's seed.
    // Otherwise haveTerrain stays false and the tests against the ground are left out.
    if (CheckTrn(trn, out) && entry.found) {
        const bool wasSilent = consoleSilent;
        consoleSilent = true;  // progress lines, and the note on a LIGHTREFLECTION of 0
        generate(trn.c_str(), entry.seed);
        // Puts back the earlier setting instead of false, in case the console was silent already.
        consoleSilent = wasSilent;
        haveTerrain = true;
        CheckStart(trn, out);
    }
    CheckColors(CourseFilePath("COLORS"), out);
    CheckColors(CourseFilePath(course + ".COL"), out);
    std::vector<CheckedGate> gates;
    CheckWorld(CourseFilePath("OBJECTS"), obj, haveTerrain, out, gates);
    // Has to stay between CheckWorld, which fills the gates, and RemoveAllObject, as the gates
    // hold pointers into the world.
    if (strict)
        CheckStrict(trn, obj, haveTerrain, gates, out);
    RemoveAllObject();

    for (const std::string& l : out.lines)
        printf("%s\n", l.c_str());
    for (const std::string& l : out.Hidden())
        printf("%s\n", l.c_str());
    for (const std::string& l : out.warnings)
        printf("%s\n", l.c_str());
    // The total comes from out.count, not from the number of lines printed above. No problems and
    // one warning print "0 problems, 1 warning" and still return 1.
    if (out.count == 0 && out.warnings.empty())
        printf("%s: no problems\n", course.c_str());
    else if (out.warnings.empty())
        printf("%s: %s\n", course.c_str(), Count(out.count, "problem").c_str());
    else
        printf("%s: %s, %s\n", course.c_str(), Count(out.count, "problem").c_str(),
               Count(out.warnings.size(), "warning").c_str());
    return out.count == 0 && out.warnings.empty() ? 0 : 1;
}

// The text repeats rules that live in the check functions, such as those of CheckNumbers and
// CheckOpening, so both must change together.
const ToolCommand checkCommand(
    "check", "check COURSE [--strict] [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: checks COURSE's files and prints every problem as FILE:LINE: message\n"
    "(line 0: the file as a whole). The course's record in \"levels\"; the height-\n"
    "transformation file COURSE.TRN (18 header numbers, LIGHTREFLECTION not 0, at least one\n"
    "control point, raw heights ascending and final heights within 0 to 1023); COLORS and\n"
    "COURSE.COL (every line an entry N:R,G,B or >N:R,G,B with values 0 to 255); the shape\n"
    "library OBJECTS (read to its EOF, nothing refused, glider1 and glider2 there); COURSE.OBJ\n"
    "(read to its EOF, nothing refused, no unknown shape, at least one gate, no gate number\n"
    "twice, a finish gate with the highest number, every gate's opening passable and above\n"
    "the generated ground); the ground at the start positions. Exit status 0 only without a\n"
    "problem.\n"
    "--strict adds the course guide's rules for a course that flies well, each broken one a\n"
    "warning (FILE:LINE: warning: message) that also makes the exit status 1: every gate's\n"
    "posts reach into the ground (the gate stands at most 30 over the ground under them,\n"
    "with the shipped shapes), its centre at most at height 66, it stands upright (c3 is\n"
    "0,0,1) and unskewed (c1 perpendicular to c2); the gates are numbered 1, 2, 3 ... without\n"
    "a gap; the route, from the start point through the gates in order, turns no more than\n"
    "a right angle at a gate; the ground within 10 units ahead of each start position lies\n"
    "below the start height.\n"
    "In the game's places each file is the one the game reads (FILE its full path), and a\n"
    "course the player added is checked in its list \"levels.installed\".",
    RunCheck);

}  // namespace
