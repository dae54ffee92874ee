#include <algorithm>

#include "gen/light.h"
#include "gen/tunables.h"
#include "platform/output.h"
#include "voxel/map.h"

void computeshadow()
{
    ConsolePrintf("Computing shadow...\n");
    int32_t line = 0;  // carried on from one diagonal to the next
    for (int r = 0; r < MAP_SIZE; ++r) {
        for (int k = 0; k < MAP_SIZE; ++k) {
            const int row = (r + k) & (MAP_SIZE - 1);
            const int32_t h = MapHeight(row, k);
            line -= 15;
            if (h > line) {
                line = h;
            } else {
                uint8_t& l = light[row * MAP_SIZE + k];
                const int64_t darker = int64_t{l} - SHADOWDARKNESS;
                l = static_cast<uint8_t>(darker < 0 ? 0 : darker);
            }
        }
    }
}
