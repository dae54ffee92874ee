#include "gen/vegetation.h"

#include <algorithm>
#include <cstdlib>

#include "gen/random.h"
#include "gen/tunables.h"
#include "platform/output.h"
#include "voxel/map.h"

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
    for (int i = 0; i < MAP_SIZE; ++i) {
        for (int j = 0; j < MAP_SIZE; ++j) {
            const int32_t h = getheight(i, j);
            int32_t cls = 0;  // at or below the base level: bare, and no draw
            if (h > base) {
                const int32_t raised = h + drawrandom() % 85;
                cls = std::clamp(7 * raised / 1024 + 1, 1, 7);
                const int32_t steep = std::abs(getheight(i, j) - getheight(i + 1, j + 1)) +
                                      std::abs(getheight(i + 1, j) - getheight(i, j + 1));
                if (steep > maxsteep[cls])
                    cls = steepveg[cls];
            }
            veg[i * MAP_SIZE + j] = static_cast<uint8_t>(cls);
        }
    }
}
