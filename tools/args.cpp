#include "tools/args.h"

#include <cmath>

#include "voxel/detail_tables.h"

bool ParseFloatList(const std::string& s, size_t count, float* out)
{
    const auto parts = SplitList(s);
    if (parts.size() != count)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (!ParseFloat(parts[i], out[i]) || !std::isfinite(out[i]))
            return false;
    return true;
}

bool TakeCourseName(const ToolArgs& rest, std::initializer_list<const char*> valueOptions,
                    std::string& course, std::string& problem)
{
    for (const std::string& a : rest) {
        for (const char* o : valueOptions) {
            if (a == o) {
                problem = "option " + a + " needs a value";
                return false;
            }
        }
        if (a.size() > 1 && a[0] == '-') {
            problem = "unknown option '" + a + "'";
            return false;
        }
    }
    if (rest.size() != 1) {
        problem = rest.empty() ? "missing COURSE" : "unexpected argument '" + rest[1] + "'";
        return false;
    }
    course = rest[0];
    return true;
}

bool ParsePlayers(ToolArgs& args, int& players, std::string& problem)
{
    std::string value;
    players = 1;
    if (!TakeOption(args, "--players", value))
        return true;
    if (value == "1" || value == "2") {
        players = value[0] - '0';
        return true;
    }
    problem = "--players '" + value + "' is neither 1 nor 2";
    return false;
}

bool ParseDetail(ToolArgs& args, int& detail, int& viewDistance, std::string& problem)
{
    std::string value;
    detail = 1;
    viewDistance = VIEW_DISTANCE;
    if (TakeOption(args, "--detail", value)) {
        if (value != "1" && value != "2" && value != "4" && value != "8") {
            problem = "--detail '" + value + "' is not 1, 2, 4 or 8";
            return false;
        }
        detail = value[0] - '0';
    }
    if (TakeOption(args, "--view-distance", value)) {
        long cells = 0;
        if (!ParseLong(value, cells) || cells < VIEW_DISTANCE || cells > MAX_VIEW_DISTANCE) {
            problem = "--view-distance '" + value + "' outside " + std::to_string(VIEW_DISTANCE) + " to " +
                      std::to_string(MAX_VIEW_DISTANCE);
            return false;
        }
        viewDistance = static_cast<int>(cells);
    }
    return true;
}
