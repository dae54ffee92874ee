// The two column drawers.
//
// A column is assembled in a small buffer, which starts as sky, and copied into the page
// (and the depth buffer) in one go. Every entry of a walk writes a block of eight rows
// from the running top, whatever its span, so the ~190 mostly tiny or hidden spans of a
// column cost no length-dependent branches: rows at and above the new top are written
// again by the entries behind it, and at the end the block at the final top is turned
// back into sky. Only a span taller than a block takes a loop.
//
// With SSE2 the running tops of eight entries at a time come from a prefix maximum over
// 16-bit lanes, and groups that draw nothing cost no stores and no mispredicted branches.
// Groups holding the end marker or a row beyond the top edge take the plain per-entry
// step.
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

inline void Put(uint16_t* dst, Block b)
{
    std::memcpy(dst, &b, sizeof b);
}

// Palette word of a cell byte: index 64 + shade code in both pixels of the row.
inline uint16_t CellWord(uint8_t c)
{
    return static_cast<uint16_t>((64 + (c & 63)) * 0x0101);
}

// Depth of a landscape span: the distance shifted right by 6, kept to 16 bits.
inline uint16_t SpanDepth(int32_t dist)
{
    return static_cast<uint16_t>(static_cast<uint32_t>(dist) >> 6);
}

// One column under construction. rows: bottom row first, with room for a block starting
// at the top edge. depth: depth-buffer order (top row first), with room before the top
// row for a block reaching past the top edge.
template <bool DEPTH>
class Column {
public:
    Column()
    {
        Fill(rows, SKY);
        if constexpr (DEPTH)
            Fill(DepthRows(), SKY_DEPTH);
    }

    // The entries from index n down to the end marker.
    void Draw(long n);

    // The stray rows of the block at the final top back to sky, then everything out to
    // the page and to both pixel columns of the depth buffer.
    void Finish(long page, long col)
    {
        Put(rows + top, Block{} + SKY);
        Copy(PagePairColumn(static_cast<int>(page), static_cast<int>(col)), rows);
        if constexpr (DEPTH) {
            Put(DepthBlock(top), Block{} + SKY_DEPTH);
            Copy(zBufTab[2 * col] - (TOP_ROW - 1), DepthRows());
            Copy(zBufTab[2 * col + 1] - (TOP_ROW - 1), DepthRows());
        }
    }

private:
    alignas(16) uint16_t rows[TOP_ROW + BLOCK];
    alignas(16) uint16_t depth[DEPTH ? BLOCK + TOP_ROW : 1];
    long top = 0;  // rows drawn so far; never negative

    uint16_t* DepthRows() { return depth + BLOCK; }
    // The depth entries of rows j to j + 7: a block that ends at the entry of row j.
    uint16_t* DepthBlock(long j) { return depth + BLOCK + (TOP_ROW - 1) - j - (BLOCK - 1); }

    // One entry: rows top to r - 1 in its colour word (and depth).
    void Span(long r, uint16_t word, uint16_t dist)
    {
        r = std::min(r, TOP_ROW);  // a row beyond the top edge fills the column
        for (long j = top;; j += BLOCK) {
            PutBoth(j, word, dist);
            if (j + BLOCK >= r) [[likely]]
                break;
        }
        top = std::max(top, r);
    }

    // Up to `count` entries one at a time from index k down; returns the next index, or
    // -1 once the end marker (or, in a table without one, index 0) is passed.
    long Steps(long k, long count)
    {
        for (; count > 0 && k >= 0; --count, --k) {
            const int32_t r = hValueTab[k];
            if (r == END_MARKER)
                return -1;
            Span(r, CellWord(cValueTab[k]), DEPTH ? SpanDepth(zValueTab[k]) : 0);
        }
        return k;
    }

    // Rows from..to - 1 of a span taller than a block, drawn after the entries behind it:
    // whole blocks, the last one ending at row to - 1, so that their rows stay untouched
    // (rows from - 8 onward are the span's own).
    void Tall(long from, long to, uint16_t word, uint16_t dist)
    {
        for (long j = from; j < to - BLOCK; j += BLOCK)
            PutBoth(j, word, dist);
        PutBoth(to - BLOCK, word, dist);
    }
    void PutBoth(long j, uint16_t word, uint16_t dist)
    {
        Put(rows + j, Block{} + word);
        if constexpr (DEPTH)
            Put(DepthBlock(j), Block{} + dist);
    }

#if defined(__SSE2__)
    long Groups(long k);
    void Talls(__m128i v, __m128i start, __m128i words, __m128i dists);
    template <int I>
    void Store(long from, __m128i words, __m128i dists);
#endif

    // 200 rows set or copied out as straight-line block moves: a string instruction takes
    // longer to start than these take to run.
    static void Fill(uint16_t* dst, uint16_t value)
    {
        [&]<size_t... I>(std::index_sequence<I...>) {
            (Put(dst + I * BLOCK, Block{} + value), ...);
        }(std::make_index_sequence<TOP_ROW / BLOCK>());
    }
    template <typename T>
    static void Copy(T* dst, const uint16_t* src)
    {
        [&]<size_t... I>(std::index_sequence<I...>) {
            (Move(dst + I * BLOCK, src + I * BLOCK), ...);
        }(std::make_index_sequence<TOP_ROW / BLOCK>());
    }
    template <typename T>
    static void Move(T* dst, const uint16_t* src)
    {
        Block b;
        std::memcpy(&b, src, sizeof b);
        std::memcpy(dst, &b, sizeof b);
    }
};

#if defined(__SSE2__)
// The eight 16-bit lanes of a vector, read from two 64-bit words.
struct Lanes {
    uint64_t lo, hi;
    explicit Lanes(__m128i v) : lo(_mm_cvtsi128_si64(v)), hi(_mm_cvtsi128_si64(_mm_unpackhi_epi64(v, v))) {}
    long operator[](int i) const
    {
        return static_cast<long>(((i >= 4 ? hi : lo) >> (16 * (i & 3))) & 0xFFFF);
    }
};

// Lane I of v in all eight lanes.
template <int I>
inline __m128i Broadcast(__m128i v)
{
    if constexpr (I < 4)
        return _mm_shuffle_epi32(_mm_shufflelo_epi16(v, I * 0x55), 0x00);
    else
        return _mm_shuffle_epi32(_mm_shufflehi_epi16(v, (I - 4) * 0x55), 0xFF);
}

// SpanDepth of eight distances, as 16-bit lanes.
inline __m128i SpanDepths(const int32_t* z)
{
    auto low16 = [](__m128i d) { return _mm_srai_epi32(_mm_slli_epi32(_mm_srli_epi32(d, 6), 16), 16); };
    return _mm_packs_epi32(low16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z))),
                           low16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(z + 4))));
}

template <bool DEPTH>
template <int I>
inline void Column<DEPTH>::Store(long from, __m128i words, __m128i dists)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(rows + from), Broadcast<I>(words));
    if constexpr (DEPTH)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(DepthBlock(from)), Broadcast<I>(dists));
}

// Groups of eight entries from index k down until one holds the end marker or a row
// beyond the top edge; returns the index of the first entry not drawn. A first pass finds
// the groups that draw anything, and the top before each, without a branch per group; the
// second draws just those.
template <bool DEPTH>
long Column<DEPTH>::Groups(long k)
{
    const int32_t* const hTab = hValueTab.data();
    const uint8_t* const cTab = cValueTab.data();
    const int32_t* const zTab = zValueTab.data();
    struct Group {
        __m128i v, p;  // rows, and the highest row up to each lane in walk order
        long k, top;   // its first entry, the top before it
    };
    Group groups[RAY_ENTRIES / 8 + 1];
    long count = 0;
    for (; k >= 7; k -= 8) {
        // Entries k - 7 .. k in lanes 0 .. 7, saturated to 16 bits; the walk meets lane 7
        // first.
        const __m128i v = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(hTab + k - 7)),
                                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(hTab + k - 3)));
        if (_mm_movemask_epi8(_mm_cmpgt_epi16(v, _mm_set1_epi16(TOP_ROW))) != 0)
            break;
        __m128i p = _mm_max_epi16(v, _mm_srli_si128(v, 2));
        p = _mm_max_epi16(p, _mm_srli_si128(p, 4));
        p = _mm_max_epi16(p, _mm_srli_si128(p, 8));
        const long highest = static_cast<int16_t>(_mm_cvtsi128_si32(p));
        groups[count] = {v, p, k, top};
        count += highest > top;  // kept only if it draws anything
        top = std::max(top, highest);
    }

    for (const Group* g = groups; g < groups + count; ++g) {
        // Each entry starts at the top before it (rows below the bottom count as 0).
        const __m128i start = _mm_max_epi16(_mm_srli_si128(g->p, 2), _mm_set1_epi16(static_cast<int16_t>(g->top)));
        uint64_t cells;
        std::memcpy(&cells, cTab + g->k - 7, sizeof cells);
        const __m128i c =
            _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(cells)), _mm_setzero_si128());
        const __m128i index = _mm_add_epi16(_mm_and_si128(c, _mm_set1_epi16(63)), _mm_set1_epi16(64));
        const __m128i words = _mm_or_si128(index, _mm_slli_epi16(index, 8));
        const __m128i dists = DEPTH ? SpanDepths(zTab + g->k - 7) : _mm_setzero_si128();
        const Lanes from(start);
        [&]<int... L>(std::integer_sequence<int, L...>) {
            (Store<7 - L>(from[7 - L], words, dists), ...);
        }(std::make_integer_sequence<int, 8>());
        const __m128i tall = _mm_cmpgt_epi16(g->v, _mm_add_epi16(start, _mm_set1_epi16(BLOCK)));
        if (_mm_movemask_epi8(tall) != 0) [[unlikely]]
            Talls(g->v, start, words, dists);
    }
    return k;
}

// The rest of the spans of a group taller than a block; they lie below the start of
// every entry after them, so the order does not matter.
template <bool DEPTH>
void Column<DEPTH>::Talls(__m128i v, __m128i start, __m128i words, __m128i dists)
{
    alignas(16) uint16_t row[8], from[8], word[8], dist[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(row), v);
    _mm_store_si128(reinterpret_cast<__m128i*>(from), start);
    _mm_store_si128(reinterpret_cast<__m128i*>(word), words);
    _mm_store_si128(reinterpret_cast<__m128i*>(dist), dists);
    for (int i = 0; i < 8; ++i) {
        const long r = static_cast<int16_t>(row[i]);
        if (r > from[i] + BLOCK)
            Tall(from[i] + BLOCK, r, word[i], dist[i]);
    }
}

template <bool DEPTH>
void Column<DEPTH>::Draw(long k)
{
    do
        k = Steps(Groups(k), 8);
    while (k >= 0);
}
#else
template <bool DEPTH>
void Column<DEPTH>::Draw(long k)
{
    Steps(k, k + 1);
}
#endif
}  // namespace

void DrawColumn(long page, long col, long n)
{
    Column<false> column;
    column.Draw(n);
    column.Finish(page, col);
}

void DrawZColumn(long page, long col, long n)
{
    Column<true> column;
    column.Draw(n);
    column.Finish(page, col);
}
