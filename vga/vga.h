// The flight screen: four pages of palette indices and a 256-entry palette.
//
// At the original detail a page is 320 x 200 and its memory is laid out for the
// column-wise drawers: 160 column pairs, each pair 200 rows counted upward from the
// bottom row, each row one 16-bit word holding the pair's left pixel (byte 0) and right
// pixel (byte 1). A landscape column is one pair, so it is written one word per row;
// single pixels are bytes inside the words.
//
// At detail N (2, 4 or 8) a page is 320N x 200N and every landscape column is a single
// pixel column, so pixel columns are stored one after the other, each its 200N rows
// from the bottom up. PagePixel addresses both layouts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int SCREEN_WIDTH = 320;   // the original page, detail 1
constexpr int SCREEN_HEIGHT = 200;
constexpr int PAGE_COUNT = 4;
constexpr int PAIR_COUNT = SCREEN_WIDTH / 2;
constexpr int MAX_DETAIL = 8;
constexpr int MAX_PAGE_WIDTH = SCREEN_WIDTH * MAX_DETAIL;

using PairColumn = std::array<uint16_t, SCREEN_HEIGHT>;
using Page = std::array<PairColumn, PAIR_COUNT>;

// The pages of detail 1.
extern std::array<Page, PAGE_COUNT> pages;
// Palette entries as the display keeps them: 6 bits per component.
extern std::array<std::array<uint8_t, 3>, 256> vgaPalette;
// The page on screen (set by SetVisiblePage).
extern int visiblePage;

// The pages' size and memory at the current detail.
struct CPageLayout {
    int detail = 1;
    int width = SCREEN_WIDTH;    // pixels: 320 x detail
    int height = SCREEN_HEIGHT;  // rows: 200 x detail
    int pairShift = 1;           // 1 where pixel columns are stored in pairs (detail 1), else 0
    size_t columnBytes = 2 * SCREEN_HEIGHT;  // from one stored column (pair) to the next
    size_t pageBytes = sizeof(Page);
    uint8_t* memory = nullptr;   // page 0; the others follow it
};
extern CPageLayout pageLayout;

// Called by SetDetail: pages of 320N x 200N pixels for detail n (1, 2, 4 or 8; anything
// else counts as 1). Their memory is made once per size, never per frame.
void SetPageDetail(int n);

// Column pair c (landscape column c, pixel columns 2c and 2c + 1) of a page at detail 1,
// row 0 = bottom.
inline uint16_t* PagePairColumn(int page, int c)
{
    return pages[page & 3][c].data();
}

// The pixel at screen column x, row counted from the bottom, at the current detail. The
// pixel `row` rows higher lies PageRowStride() bytes further on per row.
inline uint8_t* PagePixel(int page, int x, int rowFromBottom)
{
    const CPageLayout& l = pageLayout;
    return l.memory + static_cast<size_t>(page & 3) * l.pageBytes +
           static_cast<size_t>(x >> l.pairShift) * l.columnBytes +
           static_cast<ptrdiff_t>(rowFromBottom << l.pairShift) + (x & l.pairShift);
}
inline int PageRowStride()
{
    return 1 << pageLayout.pairShift;
}
// Called by the drawers and the presenters: the page's size at the current detail.
inline int PageWidth()
{
    return pageLayout.width;
}
inline int PageHeight()
{
    return pageLayout.height;
}

// Called by StartFlight: flight screen on, all four pages cleared to 0, page 0 shown.
void InitVga();
// Called by StopFlight: back to the text screen.
void CloseVga();
// Called once per frame: shows the page (modulo 4) from the next refresh on.
void SetVisiblePage(int page);
// Loads palette entry c (low byte) with 0-255 components; the display keeps their top 6 bits.
void SetColor(int c, int r, int g, int b);

// The one conversion from page memory to screen order: PageWidth() x PageHeight()
// indices, top row first. Called by the platform when it presents and by the tool's
// pictures; ReadPageRgb gives each index through lut.
void ReadPageLinear(int page, uint8_t* out);
void ReadPageRgb(int page, const std::array<uint32_t, 256>& lut, uint32_t* out);
