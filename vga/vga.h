// The flight screen: four 320 x 200 pages of palette indices and a 256-entry palette.
//
// Page memory is laid out for the column-wise drawers: a page is 160 column pairs, each
// pair 200 rows counted upward from the bottom row, each row one 16-bit word holding the
// pair's left pixel (byte 0) and right pixel (byte 1). A landscape column is one pair, so
// it is written one word per row; single pixels are bytes inside the words.
#pragma once

#include <array>
#include <cstdint>

constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 200;
constexpr int PAGE_COUNT = 4;
constexpr int PAIR_COUNT = SCREEN_WIDTH / 2;

using PairColumn = std::array<uint16_t, SCREEN_HEIGHT>;
using Page = std::array<PairColumn, PAIR_COUNT>;

extern std::array<Page, PAGE_COUNT> pages;
// Palette entries as the display keeps them: 6 bits per component.
extern std::array<std::array<uint8_t, 3>, 256> vgaPalette;
// The page on screen (set by SetVisiblePage).
extern int visiblePage;

// Column pair c (landscape column c, pixel columns 2c and 2c + 1) of a page, row 0 = bottom.
inline uint16_t* PagePairColumn(int page, int c)
{
    return pages[page & 3][c].data();
}

// The pixel at screen column x, row counted from the bottom.
inline uint8_t* PagePixel(int page, int x, int rowFromBottom)
{
    return reinterpret_cast<uint8_t*>(&pages[page & 3][x >> 1][rowFromBottom]) + (x & 1);
}

// Called by StartFlight: flight screen on, all four pages cleared to 0, page 0 shown.
void InitVga();
// Called by StopFlight: back to the text screen.
void CloseVga();
// Called once per frame: shows the page (modulo 4) from the next refresh on.
void SetVisiblePage(int page);
// Loads palette entry c (low byte) with 0-255 components; the display keeps their top 6 bits.
void SetColor(int c, int r, int g, int b);

// The one conversion from page memory to screen order: 320 x 200 indices, top row first.
// Called by the platform when it presents and by the tool's pictures.
void ReadPageLinear(int page, uint8_t* out);
