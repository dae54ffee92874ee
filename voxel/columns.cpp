// The two column drawers.
//
// A column is assembled in a small buffer and copied into the page (and the depth buffer)
// in one go. Every entry of a walk writes a block of eight rows from the running top,
// whatever its span, so the ~190 mostly tiny or hidden spans of a column cost no
// length-dependent branches: rows at and above the new top are written again by the
// entries behind it or by the sky. Only a span taller than a block takes a loop.
//
// With SSE2 the running top of eight entries at a time comes from a prefix maximum over
// 16-bit lanes; groups holding the end marker, a row above the top edge or a tall span go
// through the plain per-entry step instead.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "vga/vga.h"
#include "voxel/tables.h"
#include "voxel/walkers.h"

namespace {
constexpr long TOP_ROW = 200;  // one past the top row of the frame
constexpr long BLOCK = 8;      // rows written per entry without a loop
constexpr uint16_t SKY = 255 * 0x0101;
constexpr uint16_t SKY_DEPTH = 0x7FFF;

using Block = uint16_t __attribute__((vector_size(2 * BLOCK)));

// The block of rows of every cell byte: palette index 64 + shade code in both pixels.
struct CellBlocks {
    std::array<Block, 256> b;
    CellBlocks()
    {
        for (int c = 0; c < 256; ++c)
            b[c] = Block{} + static_cast<uint16_t>((64 + (c & 63)) * 0x0101);
    }
};
const CellBlocks cellBlocks;

inline void Put(uint16_t* dst, Block b)
{
    std::memcpy(dst, &b, sizeof b);
}

// Depth of a landscape span: the distance shifted right by 6, kept to 16 bits.
inline uint16_t SpanDepth(int32_t dist)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(dist) >> 6);
}

// One column under construction. rows: bottom row first, with room for a block starting
// at the top edge. depth: depth-buffer order (top row first), with room before the first
// entry for a block reaching past the top edge.
template <bool DEPTH>
struct Column {
    alignas(16) uint16_t rows[TOP_ROW + BLOCK];
    alignas(16) uint16_t depth[DEPTH ? BLOCK + TOP_ROW : 1];
    long top = 0;

    // The block of depth entries of rows j to j + 7 (it ends at the entry of row j).
    uint16_t* DepthBlock(long j) { return depth + BLOCK + (TOP_ROW - 1) - j - (BLOCK - 1); }
    uint16_t* DepthRows() { return depth + BLOCK; }

    // One entry of the walk with row r, cell byte c and distance z.
    void Step(long r, uint8_t c, int32_t z)
    {
        r = std::min(r, TOP_ROW);  // a row beyond the top edge fills the column
        const Block b = cellBlocks.b[c];
        Block zb{};
        if constexpr (DEPTH)
            zb = Block{} + SpanDepth(z);
        Put(rows + top, b);
        if constexpr (DEPTH)
            Put(DepthBlock(top), zb);
        if (r > top + BLOCK) [[unlikely]] {
            for (long j = top + BLOCK; j < r; j += BLOCK) {
                Put(rows + j, b);
                if constexpr (DEPTH)
                    Put(DepthBlock(j), zb);
            }
        }
        top = std::max(top, r);
    }

    // Entries from index k down to the end marker, at most `count` of them; returns the
    // index reached, or -1 at the marker.
    long Steps(long k, long count)
    {
        for (; count > 0; --count, --k) {
            const int32_t r = hValueTab[k];
            if (r == END_MARKER)
                return -1;
            Step(r, cValueTab[k], DEPTH ? zValueTab[k] : 0);
        }
        return k;
    }

    void Walk(long n);
    void Groups(long& k);
#if defined(__SSE2__)
    template <int I>
    void StoreLane(long from, __m128i words, __m128i dist);
#endif

    // Everything starts as sky; the entries only ever leave stray rows in the block at
    // the final top, which Finish turns back into sky.
    Column()
    {
        FillBlocks<TOP_ROW / BLOCK>(rows, SKY);
        if constexpr (DEPTH)
            FillBlocks<TOP_ROW / BLOCK>(DepthRows(), SKY_DEPTH);
    }

    void Finish(long page, long col)
    {
        Put(rows + top, Block{} + SKY);
        CopyRows(PagePairColumn(static_cast<int>(page), static_cast<int>(col)), rows);
        if constexpr (DEPTH) {
            Put(DepthBlock(top), Block{} + SKY_DEPTH);
            for (long x = 2 * col; x <= 2 * col + 1; ++x)
                CopyRows(zBufTab[x] - (TOP_ROW - 1), DepthRows());
        }
    }

    // 200 rows as straight-line block moves (a string instruction costs more to start).
    template <typename T>
    static void CopyRows(T* dst, const uint16_t* src)
    {
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((Move(dst + I * BLOCK, src + I * BLOCK)), ...);
        }(std::make_index_sequence<TOP_ROW / BLOCK>());
    }
    template <typename T>
    static void Move(T* dst, const uint16_t* src)
    {
        Block b;
        std::memcpy(&b, src, sizeof b);
        std::memcpy(dst, &b, sizeof b);
    }
    template <size_t COUNT>
    static void FillBlocks(uint16_t* dst, uint16_t value)
    {
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((Put(dst + I * BLOCK, Block{} + value)), ...);
        }(std::make_index_sequence<COUNT>());
    }
};

#if defined(__SSE2__)
// The eight 16-bit lanes of a vector as two 64-bit words; lane i is Lane(words, i).
struct Lanes {
    uint64_t lo, hi;
    explicit Lanes(__m128i v) : lo(_mm_cvtsi128_si64(v)), hi(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v))) {}
    long operator[](int i) const { return static_cast<long>(((i >= 4 ? hi : lo) >> (16 * (i & 3))) & 0xFFFF); }
};

// The low 16 bits of each 32-bit distance shifted right by 6, as 16-bit lanes.
inline __m128i SpanDepths(const int32_t* z)
{
    auto low16 = [](__m128i d) { return _mm_srai_epi32(_mm_slli_epi32(_mm_srli_epi32(d, 6), 16), 16); };
    return _mm_packs_epi32(low16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z))),
                           low16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + 4))));
}

// Lane I of v in all eight lanes.
template <int I>
inline __m128i Broadcast(__m128i v)
{
    if constexpr (I < 4)
        return _mm_shuffle_epi32(_mm_shufflelo_epi16(v, I * 0x55), 0x00);
    else
        return _mm_shuffle_epi32(_mm_shufflehi_epi16(v, (I - 4) * 0x55), 0xFF);
}

template <bool DEPTH>
template <int I>
inline void Column<DEPTH>::StoreLane(long from, __m128i words, __m128i dist)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + from), Broadcast<I>(words));
    if constexpr (DEPTH)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(DepthBlock(from)), Broadcast<I>(dist));
}

template <bool DEPTH>
void Column<DEPTH>::Walk(long k)
{
    for (;;) {
        Groups(k);
        // The rest one entry at a time, to the end marker.
        if ((k = Steps(k, 8)) < 0)
            return;
    }
}

// Groups of eight entries from index k down, as long as nothing needs a closer look;
// leaves k at the first entry not drawn.
template <bool DEPTH>
void Column<DEPTH>::Groups(long& k)
{
    const int32_t* const hTab = hValueTab.data();
    const uint8_t* const cTab = cValueTab.data();
    const int32_t* const zTab = zValueTab.data();
    const __m128i maxRow = _mm_set1_epi16(TOP_ROW);
    const __m128i block = _mm_set1_epi16(BLOCK);
    while (k >= 7) {
        // Entries k - 7 .. k in lanes 0 .. 7 (saturated to 16 bits); the walk meets lane 7
        // first. p: the highest row of each lane and the lanes before it in walk order.
        const __m128i v = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hTab + k - 7)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(hTab + k - 3)));
        __m128i p = _mm_max_epi16(v, _mm_srli_si128(v, 2));
        p = _mm_max_epi16(p, _mm_srli_si128(p, 4));
        p = _mm_max_epi16(p, _mm_srli_si128(p, 8));
        const long highest = static_cast<int16_t>(_mm_cvtsi128_si32(p));
        if (highest <= top) {  // all eight hidden or below the bottom edge
            k -= 8;
            continue;
        }
        // Rows below the bottom count as the top, which is never negative.
        const __m128i t = _mm_set1_epi16(static_cast<int16_t>(top));
        const __m128i start = _mm_max_epi16(_mm_srli_si128(p, 2), t);
        const __m128i special = _mm_or_si128(_mm_cmpgt_epi16(v, maxRow),
                                             _mm_cmpgt_epi16(v, _mm_add_epi16(start, block)));
        if (_mm_movemask_epi8(special) != 0)
            break;  // the end marker, a row beyond the top edge or a tall span
        uint64_t cells8;
        std::memcpy(&cells8, cTab + k - 7, sizeof cells8);
        const Lanes from(start);
        // Palette words 64 + shade code, both pixels, one lane per entry.
        const __m128i c = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(cells8)), _mm_setzero_si128());
        const __m128i index = _mm_add_epi16(_mm_and_si128(c, _mm_set1_epi16(63)), _mm_set1_epi16(64));
        const __m128i words = _mm_or_si128(index, _mm_slli_epi16(index, 8));
        __m128i dist = _mm_setzero_si128();
        if constexpr (DEPTH)
            dist = SpanDepths(zTab + k - 7);
        [&]<int... I>(std::integer_sequence<int, I...>) {
            (StoreLane<7 - I>(from[7 - I], words, dist), ...);
        }(std::make_integer_sequence<int, 8>());
        top = highest;
        k -= 8;
    }
}
#else
template <bool DEPTH>
void Column<DEPTH>::Walk(long k)
{
    Steps(k, 410);
}
#endif
}  // namespace

void DrawColumn(long page, long col, long n)
{
    Column<false> column;
    column.Walk(n);
    column.Finish(page, col);
}

void DrawZColumn(long page, long col, long n)
{
    Column<true> column;
    column.Walk(n);
    column.Finish(page, col);
}
