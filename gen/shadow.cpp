// Shadows: a line that sinks 15 height steps per step is walked along the diagonals
// (start row r, step k at row r + k, column k), rising to every cell above it; cells at
// or below it are darkened. The line runs on from one diagonal into the next.
//
// The walk itself would stride through memory. Instead: along each diagonal alone the
// line is max(W(k), carry - 15 (k + 1)), where W is the line of that diagonal started
// from nothing and carry is the line the previous diagonal ended with. W for all
// diagonals is found row by row (every row holds one step of each diagonal), then the
// carries diagonal by diagonal, then the few cells the carry alone shadows.
#include <algorithm>
#include <array>

#include "gen/light.h"
#include "gen/tunables.h"
#include "platform/output.h"
#include "voxel/map.h"

namespace {

constexpr int32_t SLOPE = 15;
constexpr int32_t NOTHING = -(1 << 30);  // below every height, even after 512 steps

// A shadowed cell's new light level: light - SHADOWDARKNESS, or 0 if that is negative,
// kept in a byte.
struct CDarken {
    bool brighten;     // a negative darkness adds (modulo 256)
    uint8_t amount;
    explicit CDarken(int32_t darkness)
        : brighten(darkness < 0),
          amount(static_cast<uint8_t>(darkness < 0 ? (-int64_t{darkness}) & 255 : std::min(darkness, 255)))
    {
    }
};

// Steps of many diagonals at once: h and l are consecutive cells of one row, w the
// lines of their diagonals (each one step further on than the last).
template <bool BRIGHTEN>
void StepDiagonals(const int16_t* h, uint8_t* l, int32_t* w, int n, uint8_t amount)
{
    for (int x = 0; x < n; ++x) {
        const int32_t line = w[x] - SLOPE;
        const int32_t height = h[x];
        const uint8_t level = l[x];
        const uint8_t dark = BRIGHTEN ? static_cast<uint8_t>(level + amount)
                                      : static_cast<uint8_t>(level > amount ? level - amount : 0);
        l[x] = height <= line ? dark : level;
        w[x] = std::max(line, height);
    }
}

// The lines of every diagonal started from nothing; w[511 - r] is that of start row r.
// Rows in order visit the steps of each diagonal in order: first the steps before its
// wrap past row 511 (columns up to the row), then, in a second sweep, the rest.
template <bool BRIGHTEN>
void LocalShadows(const int16_t* heights, std::array<int32_t, MAP_SIZE>& w, uint8_t amount)
{
    w.fill(NOTHING);
    for (int row = 0; row < MAP_SIZE; ++row)  // columns 0 .. row: start rows row .. 0
        StepDiagonals<BRIGHTEN>(heights + row * MAP_SIZE, light + row * MAP_SIZE,
                                w.data() + MAP_SIZE - 1 - row, row + 1, amount);
    for (int row = 0; row < MAP_SIZE - 1; ++row)  // columns row + 1 .. 511
        StepDiagonals<BRIGHTEN>(heights + row * MAP_SIZE + row + 1, light + row * MAP_SIZE + row + 1,
                                w.data(), MAP_SIZE - 1 - row, amount);
}

}  // namespace

void computeshadow()
{
    ConsolePrintf("Computing shadow...\n");
    const int16_t* const heights = reinterpret_cast<const int16_t*>(map.data());
    const CDarken darken(SHADOWDARKNESS);
    std::array<int32_t, MAP_SIZE> local;
    if (darken.brighten)
        LocalShadows<true>(heights, local, darken.amount);
    else
        LocalShadows<false>(heights, local, darken.amount);

    // The carry into each diagonal, and the cells that only the carry shadows: walk from
    // the diagonal's start while the carried line is above the diagonal's own.
    int32_t carry = 0;  // the line at the start of the pass
    for (int r = 0; r < MAP_SIZE; ++r) {
        int32_t own = NOTHING, carried = carry;
        uint32_t index = static_cast<uint32_t>(r) * MAP_SIZE;
        for (int k = 0; k < MAP_SIZE; ++k, index = (index + MAP_SIZE + 1) & MAP_MASK) {
            own -= SLOPE;
            carried -= SLOPE;
            if (carried <= own || carried < INT16_MIN)
                break;  // from here on the carry changes nothing
            const int32_t h = heights[index];
            if (h <= carried && h > own) {
                uint8_t& l = light[index];
                l = darken.brighten ? static_cast<uint8_t>(l + darken.amount)
                                    : static_cast<uint8_t>(l > darken.amount ? l - darken.amount : 0);
            }
            own = std::max(own, h);
        }
        carry = std::max(carry - SLOPE * MAP_SIZE, local[MAP_SIZE - 1 - r]);
    }
}
