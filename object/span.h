// Vertical runs of one colour with the per-pixel depth test of the flight screen.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vga/vga.h"
#include "voxel/map.h"

// One page and the depth buffer as the span drawer writes them, looked up once (by the
// polygon filler once per object) so that a span costs no look-ups: an object's spans
// are mostly a few rows long.
class CSpanTarget {
public:
    explicit CSpanTarget(int32_t page)
        : m_pixels(PagePixel(page, 0, 0)), m_columnBytes(pageLayout.columnBytes), m_pairShift(pageLayout.pairShift),
          m_zbuf(zBufStorage), m_zRows(zBufRows), m_width(PageWidth()), m_height(PageHeight())
    {
    }

    // As DrawSpan on this target's page.
    void Draw(int32_t x, int32_t y, int32_t len, int32_t colour, int32_t depth) const
    {
        if (len <= 0)
            return;
        DrawRows(x, std::max<int64_t>(y, 0), int64_t{y} + len, colour, depth);
    }

    // Rows from .. to - 1 of column x, 0 <= from < to; rows and columns outside the page
    // are left alone.
    void DrawRows(int32_t x, int64_t from, int64_t to, int32_t colour, int32_t depth) const
    {
        to = std::min<int64_t>(to, m_height);
        if (x < 0 || x >= m_width || from >= to)
            return;
        // At detail 1 the column's pixels are one byte of every 16-bit word of its column pair.
        uint8_t* const column = m_pixels + static_cast<size_t>(x >> m_pairShift) * m_columnBytes;
        int16_t* const zbuf = m_zbuf + static_cast<ptrdiff_t>(m_zRows) * x + (m_zRows - 1);
        const int16_t z = static_cast<int16_t>(depth);
        const uint8_t c = static_cast<uint8_t>(colour);
#if defined(__SSE2__)
        if (m_height % BLOCK == 0) {
            Blocks(column, m_pairShift ? (x & 1) : -1, zbuf, from, to, z, c);
            return;
        }
#endif
        const int64_t stride = int64_t{1} << m_pairShift;
        uint8_t* const pixel = column + (x & m_pairShift);
        for (int64_t row = from; row < to; ++row) {
            if (z <= zbuf[-row]) {
                pixel[stride * row] = c;
                zbuf[-row] = z;
            }
        }
    }

private:
    uint8_t* m_pixels;  // the page's first stored column
    size_t m_columnBytes;
    int m_pairShift;
    int16_t* m_zbuf;
    int32_t m_zRows;
    int32_t m_width, m_height;

#if defined(__SSE2__)
    static constexpr int64_t BLOCK = 8;  // rows tested and written at once

    // Where the test passes, value; elsewhere old.
    static __m128i Select(__m128i pass, __m128i value, __m128i old)
    {
        return _mm_or_si128(_mm_and_si128(pass, value), _mm_andnot_si128(pass, old));
    }

    // Rows from .. to - 1, eight at a time with no branch per row (a test per row
    // mispredicts at a short span's ends). The blocks start at multiples of eight rows,
    // so they lie inside the column (its height is a multiple of eight) and the two
    // columns of a pair read and write the same block, as a block just written is read
    // fastest. A block writes back unchanged every pixel and depth that is not its span's
    // or fails the test. byte: the pixel's byte in its pair's row words, -1 for a column
    // of its own (one byte per row).
    static void Blocks(uint8_t* column, int byte, int16_t* zbuf, int64_t from, int64_t to, int16_t z, uint8_t c)
    {
        const __m128i zs = _mm_set1_epi16(z);
        const __m128i colours = _mm_set1_epi8(static_cast<char>(c));
        // Lane j of a block of depths is row b + 7 - j: the depth buffer runs top row first.
        const __m128i lanes = _mm_setr_epi16(7, 6, 5, 4, 3, 2, 1, 0);
        const __m128i low = _mm_set1_epi16(static_cast<int16_t>(from - 1));
        const __m128i high = _mm_set1_epi16(static_cast<int16_t>(to));
        for (int64_t b = from & ~(BLOCK - 1); b < to; b += BLOCK) {
            const __m128i rows = _mm_add_epi16(lanes, _mm_set1_epi16(static_cast<int16_t>(b)));
            const __m128i inside = _mm_and_si128(_mm_cmpgt_epi16(rows, low), _mm_cmpgt_epi16(high, rows));
            __m128i* const depths = reinterpret_cast<__m128i*>(zbuf - (b + BLOCK - 1));
            const __m128i old = _mm_loadu_si128(depths);
            const __m128i pass = _mm_andnot_si128(_mm_cmpgt_epi16(zs, old), inside);
            _mm_storeu_si128(depths, Select(pass, zs, old));
            // The same lanes bottom row first, like the page.
            __m128i up = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pass, 0x1B), 0x1B);
            up = _mm_shuffle_epi32(up, 0x4E);
            if (byte >= 0) {
                __m128i* const words = reinterpret_cast<__m128i*>(column + 2 * b);
                const __m128i mine = _mm_and_si128(up, _mm_set1_epi16(static_cast<int16_t>(0xFF << (8 * byte))));
                _mm_storeu_si128(words, Select(mine, colours, _mm_loadu_si128(words)));
            } else {
                __m128i* const bytes = reinterpret_cast<__m128i*>(column + b);
                _mm_storel_epi64(bytes, Select(_mm_packs_epi16(up, up), colours, _mm_loadl_epi64(bytes)));
            }
        }
    }
#endif
};

// Called by the crashed window and the tests: rows y to y + len - 1 (counted upward from
// the bottom) of screen column x on page. A pixel takes the colour's low byte, and its
// depth entry the depth, where the depth (as a signed 16-bit value) is not greater than
// the entry. Columns and rows outside the page (0-319 and 0-199 at detail 1) are left
// alone.
inline void DrawSpan(int32_t page, int32_t x, int32_t y, int32_t len, int32_t colour, int32_t depth)
{
    CSpanTarget(page).Draw(x, y, len, colour, depth);
}
