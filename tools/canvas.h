// An RGB picture for the tool's maps: points, lines and texts in the flight font.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using Rgb = std::array<uint8_t, 3>;

class CCanvas {
public:
    int width, height;
    std::vector<uint8_t> rgb;  // width * height * 3, top row first

    CCanvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w) * h * 3) {}

    // Pixels outside the picture are dropped.
    void Plot(int x, int y, const Rgb& c);
    // A square of side 2r + 1 centred on (x, y).
    void Dot(int x, int y, int r, const Rgb& c);
    // A straight line, `thick` pixels wide; dashed: every other stretch of 6 left out.
    void Line(int x0, int y0, int x1, int y1, const Rgb& c, int thick = 1, bool dashed = false);
    // Text in the flight font (needs InitLetters), each font pixel a scale x scale block,
    // its top-left corner at (x, y), with a dark outline so it reads on any ground.
    void Text(int x, int y, const std::string& s, const Rgb& c, int scale);
    // The width in pixels that Text gives s, its outline not counted.
    static int TextWidth(const std::string& s, int scale);
};
