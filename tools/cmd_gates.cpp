// kalven-tool gates: a course's gates placed from a list of waypoints.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "object/brep.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "platform/replace_file.h"
#include "tools/args.h"
#include "tools/course.h"
#include "tools/place.h"
#include "tools/placement.h"
#include "pack/textfile.h"
#include "tools/tool.h"
#include "tools/waypoints.h"

namespace {

// Turns a list of waypoints into gate objects standing on the course's landscape and writes them
// as a world file. RunGates loads the shapes, optionally collects the old file's other content
// through KeptText, generates the ground, and then for each waypoint picks a shape, a direction
// and a place. The file is built as text in memory and written only when all gates could be
// placed. The order matters: KeptText and GateShape look shapes up by name, and PlaceGate needs
// the ground.
constexpr const char* NAME = "gates";
// A full turn divided into 2560 units, so a quarter turn is 640.
constexpr double UNIT = 0.002454369260617026;  // radians per angle unit

// "% gate N": the comment this command writes above each gate.
bool IsGateComment(const std::string& l)
{
    int n = 0, end = 0;
    // %n stores how many characters were read and does not count in the result. "% gate 12" gives
    // 9, its whole length, and matches; "% gate 12 old" also stops at 9 but has 13 characters, so
    // a comment with more text in it is kept.
    return sscanf(l.c_str(), "%% gate %d%n", &n, &end) == 1 && l.size() == static_cast<size_t>(end);
}

// Used for comparing only. The lines that are kept go out as they were read, with their carriage
// return.
std::string WithoutCr(const std::string& l)
{
    return !l.empty() && l.back() == '\r' ? l.substr(0, l.size() - 1) : l;
}

// The course file's text up to its EOF line, without the objects of gate shapes (and
// the "% gate N" lines above them): its comments, shapes and other objects. The shapes
// must have been read.
bool KeptText(const std::string& file, std::string& kept, int& objects, std::string& problem)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(file, 1000000, 100000, lines, problem))
        return false;
    std::vector<std::string> out;
    objects = 0;
    bool ended = false;
    // Whatever follows the EOF line is dropped.
    for (size_t i = 0; i < lines.size() && !ended; ++i) {
        const std::string l = WithoutCr(lines[i]);
        if (l == "EOF") {
            ended = true;
            break;
        }
        if (l != "OBJECT") {
            out.push_back(lines[i]);
            continue;
        }
        // The block's five lines, comments and empty lines among them skipped as the
        // reader skips them.
        size_t j = i + 1;
        std::string use;
        // Counts only lines with content, the USE line and four vectors, and leaves j just past
        // the fifth. With OBJECT at index 10 and a comment at 12, the vectors stand at 13 to 16
        // and j ends at 17.
        for (int taken = 0; j < lines.size() && taken < 5; ++j) {
            const std::string b = WithoutCr(lines[j]);
            if (b.empty() || b[0] == '%')
                continue;
            if (taken++ == 0)
                use = b;
        }
        std::array<char, 100> name{};
        // A USE line without a name and a name without a shape both give null, and such a block is
        // kept like any other object.
        const CBRep* shape = ScanName(use.c_str(), "USE:", name) == NameScan::Set ? GetBRep(name.data()) : nullptr;
        if (shape && shape->isgoal) {
            // Takes away all the gate comments directly above the block. Any other line, even an
            // empty one, ends the search, so other comments stay.
            while (!out.empty() && IsGateComment(WithoutCr(out.back())))
                out.pop_back();
        } else {
            ++objects;
            out.insert(out.end(), lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(j));
        }
        // The loop's own ++i then goes on with the first line after the block.
        i = j - 1;
    }
    if (!ended) {
        problem = file + " ends before its EOF line: mend it before keeping its objects";
        return false;
    }
    // The EOF line is not part of the result, because the caller adds the new gates behind this
    // text and ends the file itself.
    kept.clear();
    for (const std::string& l : out)
        kept += l + "\n";
    return true;
}

// The gate shape for gate `number` of `count`: "gateN", the last "finishN".
bool GateShape(int number, int count, const CBRep*& shape, GateGeometry& g, std::string& problem)
{
    // With three waypoints the names are gate1, gate2 and finish3.
    const bool last = number == count;
    const std::string name = (last ? "finish" : "gate") + std::to_string(number);
    shape = GetBRep(name.c_str());
    if (!shape || !shape->isgoal) {
        problem = "the shape library has no gate shape \"" + name + "\" for gate " + std::to_string(number) +
                  (shape ? " (that shape is no gate)" : "");
        return false;
    }
    // The name alone is not enough: the flight goes by the number and finish mark inside the
    // shape, so both must agree with the gate's place in the route.
    if (shape->goalnumber != number || (shape->isfinish != 0) != last) {
        problem = "shape \"" + name + "\" is gate " + std::to_string(shape->goalnumber) +
                  (shape->isfinish ? " (a finish)" : "") + ", not " + (last ? "finish " : "gate ") +
                  std::to_string(number);
        return false;
    }
    return GateGeometryOf(*shape, g, problem);
}

// Writes one vector line in the form the world file uses, with six decimals.
void AppendVector(std::string& s, double x, double y, double z)
{
    char text[120];
    snprintf(text, sizeof text, "%.6f,%.6f,%.6f\n", x, y, z);
    s += text;
}

int RunGates(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string out, problem;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    const bool haveOut = TakeOption(args, "-o", out);
    const bool keep = TakeFlag(args, "--keep-objects");
    for (const std::string& a : args) {
        // An -o still in the list was not taken as an option, so its value is missing. A single
        // "-" passes both tests and counts as a name.
        if (a == "-o")
            return UsageError(NAME, "option -o needs a value");
        if (a.size() > 1 && a[0] == '-')
            return UsageError(NAME, "unknown option '" + a + "'");
    }
    if (args.size() != 2)
        return UsageError(NAME, args.size() < 2 ? "expected COURSE and WAYPOINTS" : "unexpected argument '" + args[2] + "'");
    if (!haveOut)
        return UsageError(NAME, "missing -o FILE.OBJ");
    const std::string course = args[0];
    std::string wayFile = args[1];
    if (!EnterCoursePlace(place, {&wayFile, &out}, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }

    std::vector<Waypoint> route;
    std::vector<std::string> problems;
    if (!ReadWaypoints(wayFile, route, problems)) {
        for (const std::string& p : problems)
            printf("%s\n", p.c_str());
        return 1;
    }
    CourseInfo info;
    if (!FindCourse(course, info))
        return 1;
    // Loads the gate shapes, which both KeptText and GateShape need.
    ReadWholeFileOrExit("OBJECTS");
    std::string kept;
    int keptObjects = 0;
    if (keep) {
        const std::string obj = CourseFilePath(info.name + ".OBJ");
        // The course's file is read as a world first, so shapes it defines itself are known when
        // KeptText asks which objects are gates. A missing file is no error and leaves nothing to
        // keep.
        if (ReadWholeFile(obj.c_str()) != WorldRead::Missing && !KeptText(obj, kept, keptObjects, problem)) {
            fprintf(stderr, "%s\n", problem.c_str());
            return 1;
        }
        // Reading the course's file also put its objects into the world. Only their text is
        // wanted, so they are cleared away.
        RemoveAllObject();
    }
    if (!GenerateCourse(info))
        return 1;

    const int count = static_cast<int>(route.size());
    // The kept text goes first, so shapes defined in it stand ahead of the new gates.
    std::string text = kept;
    for (int n = 1; n <= count; ++n) {
        const Waypoint& wp = route[n - 1];
        const std::string where = wayFile + ":" + std::to_string(wp.line) + ": gate " + std::to_string(n) + ": ";
        const CBRep* shape = nullptr;
        GateGeometry g;
        double dx = 0, dy = 0;
        // A gate that fails is noted and the loop goes on, so one run shows the problems of the
        // whole route. The direction is worked out only once the shape is found, so problem holds
        // the message of the step that failed.
        if (!GateShape(n, count, shape, g, problem) || !RouteDirection(route, n - 1, dx, dy, problem)) {
            problems.push_back(where + problem);
            continue;
        }
        const PlacedGate p = PlaceGate(wp, dx, dy, g);
        if (!p.problem.empty()) {
            char at[80];
            snprintf(at, sizeof at, "at %.1f,%.1f ", p.x, p.y);
            problems.push_back(where + at + p.problem);
            continue;
        }
        // Zero points toward -Y: direction (0,-1) gives 0 and (1,0) gives 640. Direction (-1,0)
        // gives -640, which the next step turns into 1920.
        double heading = std::atan2(p.dx, -p.dy) / UNIT;
        if (heading < 0)
            heading += 2560;
        // g.bottom is relative to the gate's position: at height 20 with a bottom of -3 over
        // ground at 15, the opening is 2 over the ground.
        printf("gate %d (%s) at %.2f,%.2f,%.2f heading %.0f: opening %.2f over the ground, posts %.1f in it\n", n,
               shape->m_sName, p.x, p.y, p.z, heading, p.z + g.bottom - p.underOpening, p.postsInGround);
        text += "% gate " + std::to_string(n) + "\nOBJECT\nUSE:" + shape->m_sName + "\n";
        // Position, c1, c2 and c3, in the order the reader expects. c2 is the flying direction, c1
        // is that direction turned by a right angle, and c3 points straight up. Flying toward +X
        // gives c1 = (0,-1,0) and c2 = (1,0,0).
        AppendVector(text, p.x, p.y, p.z);
        AppendVector(text, p.dy, -p.dx, 0.0);
        AppendVector(text, p.dx, p.dy, 0.0);
        AppendVector(text, 0.0, 0.0, 1.0);
    }
    // One gate that cannot stand is enough to stop here, before the output file is opened.
    if (!problems.empty()) {
        for (const std::string& p : problems)
            printf("%s\n", p.c_str());
        printf("%s not written: %zu gate%s cannot stand\n", out.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
        return 1;
    }
    text += "EOF\n";
    CReplaceFile file(out, true);
    // The tests run from left to right and stop at the first failure, so Commit is reached only
    // after the whole text was written.
    if (!file.Ok() || fwrite(text.data(), 1, text.size(), file.File()) != text.size() || !file.Commit()) {
        fprintf(stderr, "cannot write %s: %s\n", out.c_str(), file.Error().empty() ? "a write failed" : file.Error().c_str());
        return 1;
    }
    printf("wrote %s: %d gate%s", out.c_str(), count, count == 1 ? "" : "s");
    if (keep)
        printf(" and %d other object%s kept", keptObjects, keptObjects == 1 ? "" : "s");
    printf("\n");
    return 0;
}

// The limits and defaults named in this text are applied by the waypoint and placement functions,
// so a change there has to be carried over here.
const ToolCommand gatesCommand(
    "gates", "gates COURSE WAYPOINTS -o FILE.OBJ [--keep-objects] [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: places COURSE's gates on its generated landscape, one for each\n"
    "line of the file WAYPOINTS, and writes them to FILE.OBJ (a world file; the course's\n"
    "own file is COURSE.OBJ). A line is X,Y or X,Y,CLEARANCE (world units), optionally\n"
    "followed by fit=R, z=Z and heading=H; # starts a comment. Gate n uses the shape\n"
    "\"gateN\" of the shape library OBJECTS, the last one \"finishN\". Each gate:\n"
    "- faces along the route: c2 halves the angle between the leg that comes in (from the\n"
    "  start at 0,0 for the first gate) and the leg that goes on, or flies heading H\n"
    "  (angle units, 0 toward -Y, 640 toward +X);\n"
    "- with fit=R (up to 20), may move up to R units and turn up to 30 degrees to where\n"
    "  it can stand lowest (a valley floor, the middle of a canyon, a pass);\n"
    "- stands with the opening's lower edge CLEARANCE (default 2) over the highest ground\n"
    "  under it, its centre at least 4.5 over the ground of the 15 units before and behind\n"
    "  it, and at least at height Z;\n"
    "- is refused when it would stand above 66 (the opening must end a unit below the\n"
    "  ceiling at 70) or its posts would end in the air; then nothing is written.\n"
    "--keep-objects keeps everything of the course's COURSE.OBJ but its gates (shapes,\n"
    "comments, other objects) ahead of the new gates. The course list \"levels\" is only\n"
    "read. Prints where each gate went; exit status 0 when FILE.OBJ was written.",
    RunGates);

}  // namespace
