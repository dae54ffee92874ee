#include "gen/light.h"

#include <algorithm>

#include "gen/tunables.h"
#include "platform/output.h"
#include "voxel/map.h"

void computelight()
{
    ConsolePrintf("Computing light...\n");
    const int32_t reflection = LIGHTREFLECTION != 0 ? LIGHTREFLECTION : 1;  // never divide by 0
    for (int i = 0; i < MAP_SIZE; ++i) {
        for (int j = 0; j < MAP_SIZE; ++j) {
            const int32_t d = MapHeight(i + 1, j + 1) - MapHeight(i, j);
            light[i * MAP_SIZE + j] = static_cast<uint8_t>(std::clamp(d / reflection + 4, 0, 7));
        }
    }
}
