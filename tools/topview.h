// The top view of a course: drawn by preview, and by fly --track under the flown track.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "tools/canvas.h"

// The picture shows world X and Y from -256 to 256 (the whole landscape once, the start
// in the middle, -Y up), `scale` pixels per unit.
struct TopView {
    int scale = 2;

    // Positions wrap onto the one landscape shown. (Far out, the product would lose the
    // wrap to rounding and the pixel would overflow int; fmod is exact there.)
    static float Wrap(float v)
    {
        if (std::fabs(v) < 1e6f)
            return v - 512.0f * std::floor((v + 256.0f) / 512.0f);
        const float w = std::fmod(v + 256.0f, 512.0f);
        return (w < 0.0f ? w + 512.0f : w) - 256.0f;
    }
    int X(float x) const { return static_cast<int>(std::floor((Wrap(x) + 256.0f) * scale)); }
    int Y(float y) const { return static_cast<int>(std::floor((Wrap(y) + 256.0f) * scale)); }
    // False for a step that wraps round the landscape's edge: it is not drawn.
    static bool Joins(float x0, float y0, float x1, float y1)
    {
        return std::fabs(Wrap(x0) - Wrap(x1)) < 256 && std::fabs(Wrap(y0) - Wrap(y1)) < 256;
    }
};

// Called by preview and fly on the loaded course, before any glider is made: the
// landscape in its colours, every object seen from above, the gates with their numbers,
// the route through them and the start point. No label covers another.
void DrawTopView(CCanvas& c, const TopView& v);
