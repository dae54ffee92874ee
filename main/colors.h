// The colour table: 256 entries of (unused, red, green, blue), each 0-255, filled from
// colour files and loaded into the display's palette at every flight start.
#pragma once

#include <array>
#include <cstdint>

extern std::array<std::array<uint8_t, 4>, 256> colors;

// Reads a colour file over the current table; a missing file changes nothing.
// Lines "N:R,G,B" set entry N; ">N:R,G,B" also interpolates from the previous line's entry.
// Reading stops with a message after MAX_COLOR_ENTRIES entries.
constexpr int MAX_COLOR_ENTRIES = 65536;
void readcolors(const char* fname);
