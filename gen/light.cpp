// Light levels from the slope toward the diagonal neighbour, on the raw heights.
#include "gen/light.h"

#include <algorithm>

#include "gen/tunables.h"
#include "platform/output.h"
#include "voxel/map.h"

namespace {

// clamp(d / reflection + 4, 0, 7) with the division truncating toward zero, found by
// comparing d with multiples of the divisor: no division per cell. Heights are 16-bit,
// so |d| < 2^16 and thresholds beyond 2^20 can be cut there.
struct CLightSteps {
    bool negative;      // a negative divisor: d / -L is -d / L
    int32_t above[3];   // d >= k |L| raises the level by one each, k = 1..3
    int32_t below[4];   // d <= -k |L| lowers it by one each, k = 1..4

    explicit CLightSteps(int32_t reflection)
    {
        if (reflection == 0)
            reflection = 1;  // never divide by zero
        negative = reflection < 0;
        const int64_t step = reflection < 0 ? -int64_t{reflection} : int64_t{reflection};
        constexpr int64_t CUT = int64_t{1} << 20;
        for (int k = 0; k < 3; ++k)
            above[k] = static_cast<int32_t>(std::min(step * (k + 1), CUT));
        for (int k = 0; k < 4; ++k)
            below[k] = static_cast<int32_t>(-std::min(step * (k + 1), CUT));
    }

    // The level for a height difference d, given as -d when the divisor is negative.
    uint8_t Level(int32_t d) const
    {
        return static_cast<uint8_t>(4 + (d >= above[0]) + (d >= above[1]) + (d >= above[2]) -
                                    (d <= below[0]) - (d <= below[1]) - (d <= below[2]) - (d <= below[3]));
    }
};

// One row of light levels from its own heights and those of the next row; NEGATIVE
// for a negative divisor. The steps are a copy: stores to bytes could alias a reference.
template <bool NEGATIVE>
void LightRow(const CLightSteps steps, const int16_t* row, const int16_t* next, uint8_t* out)
{
    auto rise = [](int32_t from, int32_t to) { return NEGATIVE ? from - to : to - from; };
    for (int j = 0; j < MAP_SIZE - 1; ++j)
        out[j] = steps.Level(rise(row[j], next[j + 1]));
    out[MAP_SIZE - 1] = steps.Level(rise(row[MAP_SIZE - 1], next[0]));  // column 512 is 0
}

}  // namespace

void computelight()
{
    ConsolePrintf("Computing light...\n");
    const CLightSteps steps(LIGHTREFLECTION);
    const int16_t* const heights = reinterpret_cast<const int16_t*>(map.data());
    for (int i = 0; i < MAP_SIZE; ++i) {
        const int16_t* const row = heights + i * MAP_SIZE;
        const int16_t* const next = heights + ((i + 1) & (MAP_SIZE - 1)) * MAP_SIZE;
        if (steps.negative)
            LightRow<true>(steps, row, next, light + i * MAP_SIZE);
        else
            LightRow<false>(steps, row, next, light + i * MAP_SIZE);
    }
}
