// The raw height field: midpoint subdivision of the torus, squares of 256 down to 2.
#include "gen/generate.h"

#include "gen/random.h"
#include "platform/output.h"
#include "voxel/map.h"

int randinc(int d)
{
    if (d <= 3)
        return 0;
    return drawrandom() % (4 * d + 1) - 2 * d;
}

void midpoint(int d)
{
    ConsolePrintf("Generating level %d...\n", d);
    const int h = d / 2;
    for (int i = 0; i < MAP_SIZE; i += d) {
        for (int j = 0; j < MAP_SIZE; j += d) {
            const int32_t a = MapHeight(i, j), b = MapHeight(i, j + d);
            const int32_t e = MapHeight(i + d, j), f = MapHeight(i + d, j + d);
            // Three draws per square, in this order: left edge, top edge, centre.
            MapHeight(i + h, j) = static_cast<int16_t>((a + e) / 2 + randinc(d));
            MapHeight(i, j + h) = static_cast<int16_t>((a + b) / 2 + randinc(d));
            MapHeight(i + h, j + h) = static_cast<int16_t>((a + b + e + f) / 4 + randinc(d));
        }
    }
}

void generateheight()
{
    MapHeight(0, 0) = 505;
    MapHeight(0, 256) = 505;
    MapHeight(256, 0) = 505;
    MapHeight(256, 256) = 505;
    for (int d = 256; d > 1; d /= 2)
        midpoint(d);
}
