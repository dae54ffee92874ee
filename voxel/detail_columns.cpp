// The ray columns of high detail. One pass per column: the walk follows the same rules as
// the original walkers (the eye's cell and the next never drawn; below the eye each cell
// seen where the ray leaves it; from the first cell at or above the eye on, each cell
// where the ray enters it, and one lower than the highest of that stretch hidden behind
// it), but a cell that rises above the column drawn so far is drawn straight away.
//
// Every cell drawn is divided out and a block of its colour stored at the running top,
// whether it rises above the column or not, and the top moves with a conditional move.
// About a third of a ray's cells rise, in no pattern a branch predictor can follow: a
// branch on it went wrong for most of those, and each test waited on the division of
// the last cell that rose. Without it the divisions of successive cells overlap. A block
// stored for a hidden cell lies at and above the top, so the next span, or the sky above
// the last one, covers it again. (The cells lower than the highest above the eye come in
// runs and are skipped with a branch, as the original walkers do.)
#include "voxel/detail_columns.h"

#include <algorithm>
#include <cstring>

#include "voxel/map.h"

namespace {
constexpr uint8_t SKY = 255;
constexpr int16_t SKY_DEPTH = 0x7FFF;
constexpr int32_t PIXEL_BLOCK = 16;  // rows a short span writes without a loop
constexpr int32_t DEPTH_BLOCK = 8;

using Pixels16 = uint8_t __attribute__((vector_size(PIXEL_BLOCK)));
using Depths8 = int16_t __attribute__((vector_size(2 * DEPTH_BLOCK)));

// A block of rows in the colour of each shade code (palette entry 64 + code): one load,
// where forming it from the byte takes three shuffles.
constexpr std::array<Pixels16, 64> SHADE_BLOCKS = [] {
    std::array<Pixels16, 64> blocks{};
    for (int code = 0; code < 64; ++code)
        blocks[code] = Pixels16{} + static_cast<uint8_t>(64 + code);
    return blocks;
}();

// The larger of a and b as a conditional move. Written as a comparison, g++ turns it
// into a branch on whether the cell shows, which goes wrong for most of the cells that
// do. Elsewhere (the web build) the plain comparison.
inline int32_t Higher(int32_t a, int32_t b)
{
#if defined(__x86_64__) || defined(__i386__)
    asm("cmpl %1, %0\n\tcmovl %1, %0" : "+r"(a) : "r"(b) : "cc");
    return a;
#else
    return std::max(a, b);
#endif
}

template <int32_t SX, int32_t SY, bool DEPTH>
class CRayColumn {
public:
    CRayColumn(const CRay& r, int32_t map_offset, const CRayTarget& t)
        : m_t(t), m_m(static_cast<uint32_t>(map_offset) & MAP_MASK), m_v(r.v_dist), m_h(r.h_dist),
          m_vInc(r.v_dist_inc), m_hInc(r.h_dist_inc)
    {
    }

    // The whole column; returns the cells looked at.
    int32_t Draw(int32_t n)
    {
        const int32_t looked = Walk(n);
        std::memset(m_t.pixels + m_top, SKY, static_cast<size_t>(m_t.rows - m_top));
        if constexpr (DEPTH)
            std::fill(m_t.depth - (m_t.rows - 1), m_t.depth - m_top + 1, SKY_DEPTH);
        return looked;
    }

private:
    const CRayTarget m_t;  // a copy: the pixel stores cannot reach it
    uint32_t m_m;           // map index of the current cell
    int32_t m_v, m_h;       // distances to the next lines of constant x and constant y
    const int32_t m_vInc, m_hInc;
    int32_t m_top = 0;      // rows drawn so far

    // Crosses the nearer grid line; a tie crosses the line of constant y. The distances
    // stay far below 2^31: a walk ends within a few thousand cells' length.
    void Advance()
    {
        const bool xLine = m_v < m_h;
        m_m = (m_m + static_cast<uint32_t>(xLine ? SX : SY)) & MAP_MASK;
        m_v = xLine ? m_v + m_vInc : m_v;
        m_h = xLine ? m_h : m_h + m_hInc;
    }
    // The cells of the walk, n steps at most; stops early once the column is full.
    int32_t Walk(const int32_t n)
    {
        if (n <= 0)
            return 0;
        Advance();
        Advance();
        // Only the steps left are counted: the cells looked at follow from them.
        int32_t left = n;
        uint16_t cell;
        for (;;) {  // below the eye
            cell = map[m_m];
            if (cell >= m_t.eye)
                break;
            if (Show(cell, m_v < m_h ? m_v : m_h))
                return n - left + 1;
            Advance();
            if (--left == 0)
                return n;
        }
        if (Show(cell, std::max(m_v - m_vInc, m_h - m_hInc)))
            return n - left + 1;
        if (--left == 0)
            return n;
        uint16_t highest = 0;
        for (;;) {  // at or above the eye once
            const int32_t enter = m_v < m_h ? m_v : m_h;
            Advance();
            cell = map[m_m];
            if (cell >= highest) {
                highest = cell;
                if (Show(cell, enter))
                    return n - left + 1;
            }
            if (--left == 0)
                return n;
        }
    }

    // A cell seen at distance dist: drawn from the top of the column up to its row if that
    // lies higher; its row is trunc(diff x rowScale / dist) + horizon. Returns true once
    // the column is full.
    bool Show(uint16_t cell, int32_t dist)
    {
        const int64_t p = (cell - m_t.eye) * m_t.rowScale;
        // In 32 bits where the product fits (all but always): a 64-bit division is slow.
        const int64_t quotient = p == static_cast<int32_t>(p) ? static_cast<int32_t>(p) / dist : p / dist;
        const int64_t row = quotient + m_t.horizon;
        const int32_t reach = row < m_t.rows ? static_cast<int32_t>(row) : m_t.rows;
        const int32_t to = Higher(m_top, reach);
        Fill(to, cell & 63, static_cast<int16_t>(static_cast<uint32_t>(dist) >> 6));
        m_top = to;
        return to == m_t.rows;
    }

    // Rows m_top .. to - 1 in the colour of a shade code (and depth), none if to is
    // m_top. A short span is one block store where the column has room for it: the rows
    // the block covers past `to` belong to the spans after it or to the sky, which are
    // drawn later.
    void Fill(int32_t to, uint32_t shade, int16_t z)
    {
        const int32_t from = m_top;
        if (to - from <= PIXEL_BLOCK && from + PIXEL_BLOCK <= m_t.rows)
            std::memcpy(m_t.pixels + from, &SHADE_BLOCKS[shade], sizeof(Pixels16));
        else
            std::memset(m_t.pixels + from, static_cast<int>(64 + shade), static_cast<size_t>(to - from));
        if constexpr (DEPTH) {
            // Rows from .. from + 7 are the entries that end at depth[-from].
            if (to - from <= DEPTH_BLOCK && from + DEPTH_BLOCK <= m_t.rows) {
                const Depths8 block = Depths8{} + z;
                std::memcpy(m_t.depth - from - (DEPTH_BLOCK - 1), &block, sizeof block);
            } else {
                std::fill(m_t.depth - (to - 1), m_t.depth - from + 1, z);
            }
        }
    }
};

template <int32_t SX, int32_t SY, bool DEPTH>
int32_t DrawRay(const CRay& r, int32_t map_offset, const CRayTarget& target)
{
    return CRayColumn<SX, SY, DEPTH>(r, map_offset, target).Draw(r.n);
}
}  // namespace

const std::array<RayDrawer, 4> detail_tab = {DrawRay<-1, -512, false>, DrawRay<+1, -512, false>,
                                             DrawRay<-1, +512, false>, DrawRay<+1, +512, false>};
const std::array<RayDrawer, 4> detailz_tab = {DrawRay<-1, -512, true>, DrawRay<+1, -512, true>,
                                              DrawRay<-1, +512, true>, DrawRay<+1, +512, true>};
