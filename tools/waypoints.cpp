/*
 * Turns a waypoint text file into a route. ReadWaypoints cuts the comment off a line and hands the
 * rest to ParseWaypoint, which reads the position word, then the key=value words, and passes the
 * numbers through one range check. A faulty line adds a message and reading goes on, so one run
 * can report several faults; lines that parsed stay in the route even then, so it is complete only
 * when the result is true.
 */
#include "tools/waypoints.h"

#include <cmath>
#include <sstream>

#include "tools/args.h"
#include "pack/textfile.h"
#include "tools/tool.h"

namespace {

// A number of the line within its limits; false with a message otherwise.
bool Number(const std::string& text, const char* what, double lo, double hi, double& out, std::string& problem)
{
    double v = 0;
    // NaN must be stopped here: both comparisons of the range test below are false for it, so it
    // would pass as in range.
    if (!ParseDouble(text, v) || !std::isfinite(v)) {
        problem = std::string(what) + " '" + text + "' is not a number";
        return false;
    }
    if (v < lo || v > hi) {
        char range[80];
        snprintf(range, sizeof range, " outside %g to %g", lo, hi);
        problem = std::string(what) + " " + text + range;
        return false;
    }
    out = v;
    return true;
}

bool ParseWaypoint(const std::string& text, Waypoint& wp, std::string& problem)
{
    std::istringstream words(text);
    std::string where;
    // For "10,20,3 fit=5" this takes "10,20,3", giving x 10, y 20 and clearance 3; the loop below
    // then gets "fit=5". With two parts the clearance keeps its default.
    words >> where;
    const std::vector<std::string> parts = SplitList(where);
    if (parts.size() < 2 || parts.size() > 3) {
        problem = "'" + where + "' is neither X,Y nor X,Y,CLEARANCE";
        return false;
    }
    if (!Number(parts[0], "X", -10000, 10000, wp.x, problem) || !Number(parts[1], "Y", -10000, 10000, wp.y, problem))
        return false;
    if (parts.size() == 3 && !Number(parts[2], "clearance", 0.1, 60, wp.clear, problem))
        return false;
    bool seen[3] = {false, false, false};
    for (std::string word; words >> word;) {
        const size_t eq = word.find('=');
        const std::string key = word.substr(0, eq), value = eq == std::string::npos ? "" : word.substr(eq + 1);
        static const char* const keys[3] = {"fit", "z", "heading"};
        int k = 0;
        while (k < 3 && key != keys[k])
            ++k;
        // A bare "fit" does match a key, since substr up to npos is the whole word, so the missing
        // '=' needs its own test.
        if (k == 3 || eq == std::string::npos) {
            problem = "'" + word + "' is none of fit=R, z=Z, heading=H";
            return false;
        }
        if (seen[k]) {
            problem = key + " given twice";
            return false;
        }
        seen[k] = true;
        // k indexes keys and seen, so the order of this chain must follow that of keys.
        const bool ok = k == 0   ? Number(value, "fit", 0, 20, wp.fit, problem)
                        : k == 1 ? Number(value, "z", 0, GATE_CEILING, wp.z, problem)
                                 : Number(value, "heading", 0, 2560, wp.heading, problem);
        if (!ok)
            return false;
        // The flag tells heading=0 from no heading at all.
        wp.hasHeading = wp.hasHeading || k == 2;
    }
    return true;
}

}  // namespace

bool ReadWaypoints(const std::string& file, std::vector<Waypoint>& route, std::vector<std::string>& problems)
{
    std::vector<std::string> lines;
    std::string problem;
    if (!ReadTextLines(file, 1000, 200, lines, problem)) {
        problems.push_back(problem);
        return false;
    }
    route.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string l = lines[i].substr(0, lines[i].find('#'));
        if (l.find_first_not_of(" \t") == std::string::npos)
            continue;
        Waypoint wp;
        wp.line = static_cast<int>(i + 1);
        if (!ParseWaypoint(l, wp, problem)) {
            problems.push_back(file + ":" + std::to_string(wp.line) + ": " + problem);
            continue;
        }
        // Tested before the push: the route can fill to MAX_WAYPOINTS, and the next line that
        // parses ends the reading.
        if (route.size() == MAX_WAYPOINTS) {
            problems.push_back(file + ":" + std::to_string(wp.line) + ": more than " + std::to_string(MAX_WAYPOINTS) +
                               " waypoints");
            return false;
        }
        route.push_back(wp);
    }
    if (problems.empty() && route.empty())
        problems.push_back(file + ": no waypoint (one X,Y a line)");
    // Old messages in problems would make this false, so the caller passes it in empty.
    return problems.empty();
}
