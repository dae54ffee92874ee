// Pattern building and glyph drawing for the flight screen's font.
#include "letter/letter.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vga/vga.h"

std::array<onepattern, 256> allpatterns{};

namespace {

// The palette entry a picture character stands for; the colour files give these entries
// the font's colours.
uint8_t PictureColor(char ch)
{
    switch (ch) {
    case ' ': return 0;    // transparent
    case '#': return 196;  // stroke
    case '.': return 36;   // stroke edge
    case '-': return 170;  // arrow background
    default: return 1;     // anything else, also a row's padding zero byte
    }
}

}  // namespace

void InitLetters()
{
    for (auto& pattern : allpatterns)
        pattern.width = 0;
    const auto take = [](const typeface& face) {
        onepattern& pattern = allpatterns[face.code];
        // All ten columns, whatever the width; rows are flipped so byte 0 is the bottom.
        for (int j = 0; j < GLYPH_SIZE; ++j)
            for (int r = 0; r < GLYPH_SIZE; ++r)
                pattern.data[j][GLYPH_SIZE - 1 - r] = PictureColor(face.data[r][j]);
        pattern.width = face.width;
    };
    for (const typeface& face : alltypefaces)
        take(face);
    for (const typeface& face : extratypefaces)
        take(face);
}

void DrawPattern(int page, int x, int y, int count, const uint8_t* data, int scale)
{
    if (x < 0 || x >= PageWidth())
        return;
    uint8_t* const bottom = PagePixel(page, x, 0);
    const int64_t stride = PageRowStride();
    // Only the rows inside the page; 64-bit so that no far-off y can overflow.
    const int64_t height = PageHeight();
    for (int64_t k = 0; k < count; ++k) {
        if (!data[k])
            continue;
        const int64_t from = std::max<int64_t>(y + k * scale, 0);
        const int64_t to = std::min<int64_t>(y + (k + 1) * scale, height);
        for (int64_t row = from; row < to; ++row)
            bottom[stride * row] = data[k];
    }
}

namespace {

#if defined(__SSE2__)
// A glyph column at detail 1, wholly inside the page (column x, rows y to y + 9): its
// first eight rows as one block of the column pair's row words, every pixel taking its
// colour or keeping the page's without a branch per pixel (which ones are transparent
// follows no pattern a branch predictor learns).
void GlyphColumnInPair(int page, int x, int y, const uint8_t* data)
{
    uint8_t* const words = PagePixel(page, x & ~1, y);
    uint64_t rows;
    std::memcpy(&rows, data, sizeof rows);
    __m128i colours = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(rows)), _mm_setzero_si128());
    if (x & 1)
        colours = _mm_slli_epi16(colours, 8);  // the pair's right pixel is each word's high byte
    const __m128i keep = _mm_cmpeq_epi8(colours, _mm_setzero_si128());
    __m128i* const block = reinterpret_cast<__m128i*>(words);
    _mm_storeu_si128(block, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(block)), colours));
    for (int k = 8; k < GLYPH_SIZE; ++k)
        if (data[k])
            words[2 * k + (x & 1)] = data[k];
}
#endif

}  // namespace

void DrawLetter(int page, int x, int y, uint8_t letter, int scale)
{
    const onepattern& pattern = allpatterns[letter];
#if defined(__SSE2__)
    if (scale == 1 && PageRowStride() == 2 && y >= 0 && y + GLYPH_SIZE <= PageHeight() && x >= 0 &&
        x + pattern.width <= PageWidth()) {
        for (int i = 0; i < pattern.width; ++i)
            GlyphColumnInPair(page, x + i, y, pattern.data[i]);
        return;
    }
#endif
    for (int i = 0; i < pattern.width; ++i)
        for (int s = 0; s < scale; ++s)
            DrawPattern(page, x + i * scale + s, y, GLYPH_SIZE, pattern.data[i], scale);
}

void DrawString(int page, int x, int y, const char* s, int scale)
{
    for (; *s; ++s) {
        const uint8_t letter = static_cast<uint8_t>(*s);
        DrawLetter(page, x, y, letter, scale);
        x += allpatterns[letter].width * scale;
    }
}

int StringWidth(const char* s)
{
    int width = 0;
    for (; *s; ++s)
        width += allpatterns[static_cast<uint8_t>(*s)].width;
    return width;
}
