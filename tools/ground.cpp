/*
 * Reads a point from text, and formats the map cell under a point as one line of output.
 */
#include "tools/ground.h"

#include <cmath>
#include <cstdio>

#include "tools/args.h"
#include "voxel/map.h"

bool ParseGroundPoint(const std::string& text, float& x, float& y, std::string& problem)
{
    float v[2];
    if (!ParseFloatList(text, 2, v)) {
        problem = "point '" + text + "' is not X,Y (two numbers, world units)";
        return false;
    }
    if (std::fabs(v[0]) > GROUND_POINT_LIMIT || std::fabs(v[1]) > GROUND_POINT_LIMIT) {
        problem = "point '" + text + "' too far out (X and Y from -1000000 to 1000000)";
        return false;
    }
    // Set only once both numbers have passed; on failure x and y keep their values.
    x = v[0];
    y = v[1];
    return true;
}

void AppendGroundLine(std::string& out, const std::string& label, float x, float y)
{
    // One number holds height and shade: cell 10282 prints ground 10.041016, final height 160,
    // shade 42, vegetation 5, light 2.
    const long cell = GetGroundCell(x, y);
    char text[160];
    const int n = snprintf(text, sizeof text, ": ground %.6f (final height %ld, shade %ld: vegetation %ld, light %ld)\n",
                           cell / 1024.0, cell >> 6, cell & 63, (cell >> 3) & 7, cell & 7);
    out += label;
    out.append(text, static_cast<size_t>(n));
}
