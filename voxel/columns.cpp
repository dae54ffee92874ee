// The two column drawers. A column is assembled in a small buffer and copied into the page
// (and the depth buffer) in one go: each span is first written as a fixed block of rows
// from the running top, whatever its length, and the rows above the new top are written
// again by the spans behind it or the sky. That keeps the ~190 short spans of a column
// free of length-dependent loop exits; only a span taller than the block takes a loop.
#include <algorithm>
#include <cstring>

#include "vga/vga.h"
#include "voxel/tables.h"
#include "voxel/walkers.h"

namespace {
constexpr int32_t TOP_ROW = 200;     // one past the top row of the frame
constexpr int BLOCK = 16;            // rows written per span without a loop
constexpr uint16_t SKY = 255 * 0x0101;
constexpr int16_t SKY_DEPTH = 0x7FFF;

using Block = uint16_t __attribute__((vector_size(2 * BLOCK), aligned(2)));

inline void StoreBlock(uint16_t* dst, uint16_t value)
{
    const Block b = value - Block{};
    std::memcpy(dst, &b, sizeof b);
}

// Palette word of both pixels of a cell's row: 64 + its shade code.
inline uint16_t CellWord(uint8_t c)
{
    return static_cast<uint16_t>((64 + (c & 63)) * 0x0101);
}

// Rows of one column, bottom row first, with room for a block starting at the top edge.
struct ColumnRows {
    alignas(32) uint16_t row[TOP_ROW + BLOCK];
};

// Depths of one pixel column in depth-buffer order (top row first), with room below
// index 0 for a block reaching past the top edge: row j is at(199 - j).
struct ColumnDepths {
    alignas(32) int16_t slot[BLOCK + TOP_ROW];
    int16_t* at() { return slot + BLOCK; }
};
}  // namespace

void DrawColumn(long page, long col, long n)
{
    ColumnRows rows;
    const int32_t* const hTab = hValueTab.data();
    const uint8_t* const cTab = cValueTab.data();
    int32_t top = 0;
    for (long k = n;; --k) {
        const int32_t r = hTab[k];
        if (r == END_MARKER)
            break;
        const uint16_t word = CellWord(cTab[k]);
        const int32_t end = std::min(r, TOP_ROW);
        StoreBlock(rows.row + top, word);
        for (int32_t j = top + BLOCK; j < end; ++j)
            rows.row[j] = word;
        top = std::max(top, end);
    }
    for (int32_t j = top; j < TOP_ROW; ++j)
        rows.row[j] = SKY;
    std::memcpy(PagePairColumn(static_cast<int>(page), static_cast<int>(col)), rows.row,
                TOP_ROW * sizeof(uint16_t));
}

void DrawZColumn(long page, long col, long n)
{
    ColumnRows rows;
    ColumnDepths depths;
    int16_t* const z = depths.at() + (TOP_ROW - 1);  // z[-j] is row j
    const int32_t* const hTab = hValueTab.data();
    const uint8_t* const cTab = cValueTab.data();
    const int32_t* const zTab = zValueTab.data();
    int32_t top = 0;
    for (long k = n;; --k) {
        const int32_t r = hTab[k];
        if (r == END_MARKER)
            break;
        const uint16_t word = CellWord(cTab[k]);
        const auto depth = static_cast<uint16_t>(static_cast<uint32_t>(zTab[k]) >> 6);
        const int32_t end = std::min(r, TOP_ROW);
        StoreBlock(rows.row + top, word);
        StoreBlock(reinterpret_cast<uint16_t*>(z - top - (BLOCK - 1)), depth);
        for (int32_t j = top + BLOCK; j < end; ++j) {
            rows.row[j] = word;
            z[-j] = static_cast<int16_t>(depth);
        }
        top = std::max(top, end);
    }
    for (int32_t j = top; j < TOP_ROW; ++j) {
        rows.row[j] = SKY;
        z[-j] = SKY_DEPTH;
    }
    std::memcpy(PagePairColumn(static_cast<int>(page), static_cast<int>(col)), rows.row,
                TOP_ROW * sizeof(uint16_t));
    for (int x = 0; x < 2; ++x)
        std::memcpy(zBufTab[2 * col + x] - (TOP_ROW - 1), depths.at(), TOP_ROW * sizeof(int16_t));
}
