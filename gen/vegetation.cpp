// Vegetation classes: height bands raised by a random amount, changed on steep ground.
#include "gen/vegetation.h"

#include <algorithm>
#include <array>

#include "gen/random.h"
#include "gen/tunables.h"
#include "platform/output.h"
#include "voxel/map.h"

namespace {

// The steepness of every 2 x 2 block of one row: the absolute height differences along
// both diagonals, column 512 being column 0.
void SteepnessRow(const int16_t* row, const int16_t* next, int32_t* steep)
{
    for (int j = 0; j < MAP_SIZE - 1; ++j) {
        const int32_t a = row[j], b = row[j + 1], e = next[j], f = next[j + 1];
        steep[j] = std::abs(a - f) + std::abs(e - b);
    }
    const int32_t a = row[MAP_SIZE - 1], b = row[0], e = next[MAP_SIZE - 1], f = next[0];
    steep[MAP_SIZE - 1] = std::abs(a - f) + std::abs(e - b);
}

// The next n states of the generator after 'state', in order, into out (room for n
// rounded up to 4): four interleaved runs, each jumping four draws at a time, so that
// no long chain of multiplications holds the sweep up.
void DrawStates(uint32_t state, int n, uint32_t* out)
{
    constexpr CRandomJump FOUR(4);
    uint32_t s0 = nextrandomstate(state), s1 = nextrandomstate(s0);
    uint32_t s2 = nextrandomstate(s1), s3 = nextrandomstate(s2);
    for (int k = 0; k < n; k += 4) {
        out[k] = s0;
        out[k + 1] = s1;
        out[k + 2] = s2;
        out[k + 3] = s3;
        s0 = FOUR(s0);
        s1 = FOUR(s1);
        s2 = FOUR(s2);
        s3 = FOUR(s3);
    }
}

// Class, steepness limit and steep replacement of a cell for each raised height
// (clamped to 0 .. 878, beyond which the class no longer changes).
struct CClassTable {
    static constexpr int TOP = 878;  // the lowest raised height of class 7
    std::array<uint8_t, TOP + 1> cls;
    std::array<int32_t, TOP + 1> limit, steeper;

    CClassTable()
    {
        for (int raised = 0; raised <= TOP; ++raised) {
            const int32_t c = std::clamp(7 * raised / 1024 + 1, 1, 7);
            cls[raised] = static_cast<uint8_t>(c);
            limit[raised] = maxsteep[c];
            steeper[raised] = steepveg[c];
        }
    }
};

}  // namespace

int getheight(int x, int y)
{
    if (x >= MAP_SIZE)
        x -= MAP_SIZE;
    if (y >= MAP_SIZE)
        y -= MAP_SIZE;
    return MapHeight(x, y);
}

void computeveg()
{
    ConsolePrintf("Computing vegetation levels...\n");
    const int32_t base = htab[0];
    const CClassTable table;
    const int16_t* const heights = reinterpret_cast<const int16_t*>(map.data());
    std::array<int32_t, MAP_SIZE> steep;
    std::array<uint32_t, MAP_SIZE + 4> states{};
    uint32_t state = randomstate;
    for (int i = 0; i < MAP_SIZE; ++i) {
        const int16_t* const row = heights + i * MAP_SIZE;
        uint8_t* const out = veg.data() + i * MAP_SIZE;
        // One draw per cell above the base level, cells in order.
        int draws = 0;
        for (int j = 0; j < MAP_SIZE; ++j)
            draws += row[j] > base;
        if (draws == 0) {
            std::fill_n(out, MAP_SIZE, uint8_t{0});  // bare, and no draw
            continue;
        }
        DrawStates(state, draws, states.data());
        state = states[draws - 1];
        SteepnessRow(row, heights + ((i + 1) & (MAP_SIZE - 1)) * MAP_SIZE, steep.data());

        int k = 0;
        for (int j = 0; j < MAP_SIZE; ++j) {
            const int32_t h = row[j];
            const bool grows = h > base;
            // Cells at the base level read a draw too, but do not use it or count it.
            const int32_t raised = h + randomvalue(states[k]) % 85;
            k += grows;
            const int t = std::clamp(raised, 0, int{CClassTable::TOP});
            const int32_t cls = steep[j] > table.limit[t] ? table.steeper[t] : table.cls[t];
            out[j] = grows ? static_cast<uint8_t>(cls) : uint8_t{0};
        }
    }
    randomstate = state;
}
