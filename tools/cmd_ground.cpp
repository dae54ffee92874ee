// kalven-tool ground: the ground height, shade and vegetation at points of a course.
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/course.h"
#include "tools/ground.h"
#include "pack/textfile.h"
#include "tools/place.h"
#include "tools/tool.h"

namespace {

// Turns points into lines of ground data. Points are gathered into one vector, first those on the
// command line after COURSE, then those of the file, and the output keeps that order. All of them
// are parsed before the course place is entered and the landscape generated, so a mistyped point
// ends the run early. The lines are then read off the generated landscape and sent to stdout in
// blocks.
constexpr const char* NAME = "ground";
// The limit handed to ReadTextLines for the points file; points on the command line do not count
// against it.
constexpr size_t MAX_POINTS = 1000000;

// "-5,3" is a point, "--points" an option.
bool IsOption(const std::string& a)
{
    // A digit or a dot after the dash makes it a number, so "-.5,2" is a point too. A lone "-" is
    // not an option. The cast is needed because isdigit is undefined for negative char values.
    return a.size() > 1 && a[0] == '-' && !std::isdigit(static_cast<unsigned char>(a[1])) && a[1] != '.';
}

struct Point {
    // The point as it was typed, printed back in front of its result.
    std::string label;
    float x, y;
};

// The points file: one X,Y a line; empty lines and lines starting with # are skipped.
bool ReadPoints(const std::string& file, std::vector<Point>& points, std::string& problem)
{
    std::vector<std::string> lines;
    if (!ReadTextLines(file, MAX_POINTS, 200, lines, problem))
        return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const size_t from = l.find_first_not_of(" \t");
        if (from == std::string::npos || l[from] == '#')
            continue;
        // Trims both ends: for "  3,4 " from is 2 and the last kept index 4, so 3 characters are
        // taken. The search from the end cannot fail, as a non-blank was found above.
        const std::string text = l.substr(from, l.find_last_not_of(" \t") - from + 1);
        Point p{text, 0, 0};
        if (!ParseGroundPoint(text, p.x, p.y, problem)) {
            // i also counts the skipped lines, so the number matches the file's own, from 1.
            problem = file + ":" + std::to_string(i + 1) + ": " + problem;
            return false;
        }
        points.push_back(p);
    }
    return true;
}

int RunGround(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string pointsFile, problem;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    const bool haveFile = TakeOption(args, "--points", pointsFile);
    // The known options are already taken out, so a dash word left here is unknown or lacks its
    // value.
    for (const std::string& a : args) {
        if (a == "--points")
            return UsageError(NAME, "option --points needs a value");
        if (IsOption(a))
            return UsageError(NAME, "unknown option '" + a + "'");
    }
    if (args.empty())
        return UsageError(NAME, "missing COURSE");
    std::vector<Point> points;
    for (size_t i = 1; i < args.size(); ++i) {
        Point p{args[i], 0, 0};
        if (!ParseGroundPoint(args[i], p.x, p.y, problem))
            return UsageError(NAME, problem);
        points.push_back(p);
    }
    if (haveFile && !ReadPoints(pointsFile, points, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }
    // A file of nothing but comments and blank lines ends here, with its own message.
    if (points.empty())
        return UsageError(NAME, haveFile ? "no point in " + pointsFile : "missing X,Y (or --points FILE)");

    if (!EnterCoursePlace(place, {}, problem)) {
        fprintf(stderr, "kalven-tool %s: %s\n", NAME, problem.c_str());
        return 1;
    }
    CourseInfo info;
    if (!FindCourse(args[0], info) || !GenerateCourse(info))
        return 1;
    std::string out;
    for (const Point& p : points) {
        AppendGroundLine(out, p.label, p.x, p.y);
        // With many points the text would grow large, so it is passed on in blocks of about 64
        // KiB; the rest follows after the loop.
        if (out.size() > 65536) {
            fputs(out.c_str(), stdout);
            out.clear();
        }
    }
    fputs(out.c_str(), stdout);
    return 0;
}

const ToolCommand groundCommand(
    "ground", "ground COURSE X,Y... [--points FILE] [--game-dir DIR] [--data-dir DIR]",
    "In a data directory: generates COURSE's landscape as a flight start does and prints,\n"
    "for each point X,Y (world units; negative and beyond 512 allowed, the landscape\n"
    "repeats), one line\n"
    "  X,Y: ground H (final height S, shade C: vegetation V, light L)\n"
    "H is the ground height in world units exactly as the flight model reads it under a\n"
    "glider at X,Y (a glider lower than H has crashed): the packed map cell at map\n"
    "coordinates trunc(64 X), trunc(64 Y), divided by 1024. S is its final height (0 to\n"
    "1023, 16 a world unit), C its shade code (palette entry 64 + C), V its vegetation class\n"
    "and L its light level. --points FILE reads further points from FILE, one X,Y a line\n"
    "(empty lines and lines starting with # are skipped).",
    RunGround);

}  // namespace
