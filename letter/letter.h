// The flight screen's bitmap font: 37 glyphs (texts and the eight compass arrows).
// Glyphs are written as pictures and turned into column patterns of palette indices at start.
#pragma once

#include <array>
#include <cstdint>

constexpr int GLYPH_SIZE = 10;   // a glyph picture is 10 x 10; a pattern 10 columns of 10
constexpr int TYPEFACE_COUNT = 37;

// A glyph as written: rows top to bottom, columns left to right. ' ' transparent,
// '#' stroke, '.' stroke edge, '-' arrow background; a short row is padded by its zero byte.
struct typeface {
    uint8_t code;
    int width;  // the advance, also the number of columns drawn
    char data[GLYPH_SIZE][GLYPH_SIZE + 1];
};

// A glyph ready to draw: data[j][k] is the palette index k rows above the bottom of
// column j; 0 is transparent. width 0 means no glyph.
struct onepattern {
    int width;
    uint8_t data[GLYPH_SIZE][GLYPH_SIZE];
};

extern const std::array<typeface, TYPEFACE_COUNT> alltypefaces;
// Glyphs the extras' texts need besides ("+", "-", "S", "p", "H", "g"): no original
// text holds them.
constexpr int EXTRA_TYPEFACE_COUNT = 6;
extern const std::array<typeface, EXTRA_TYPEFACE_COUNT> extratypefaces;
extern std::array<onepattern, 256> allpatterns;

// Called once at program start: turns the glyph pictures into column patterns.
void InitLetters();
// Draws one glyph with its bottom-left corner at pixel column x, row y from the bottom.
// With a scale of N (high detail) every glyph pixel is a block of N x N pixels.
void DrawLetter(int page, int x, int y, uint8_t letter, int scale = 1);
// Draws a zero-terminated string from (x, y) rightward; codes without a glyph are skipped.
void DrawString(int page, int x, int y, const char* s, int scale = 1);
// Called by layout code: the pixels DrawString advances over s at scale 1 (needs
// InitLetters).
int StringWidth(const char* s);
// The column writer under DrawLetter: count bytes of data up pixel column x from row y
// (counted from the bottom), each `scale` rows high, skipping zero bytes. Pixels outside
// the page are not drawn.
void DrawPattern(int page, int x, int y, int count, const uint8_t* data, int scale = 1);
