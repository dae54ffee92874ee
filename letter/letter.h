// The flight screen's bitmap font: 37 glyphs (texts and the eight compass arrows).
#pragma once

#include <cstdint>

// Called once at program start: turns the glyph pictures into column patterns.
void InitLetters();
// Draws one glyph with its bottom-left corner at pixel column x, row y from the bottom.
void DrawLetter(int page, int x, int y, uint8_t letter);
// Draws a zero-terminated string from (x, y) rightward; codes without a glyph are skipped.
void DrawString(int page, int x, int y, const char* s);
