// The whole generation of a course landscape, the packing of the cells, the fatal exit.
#include "gen/generate.h"

#include <cstdio>

#include "gen/heighttrans.h"
#include "gen/light.h"
#include "gen/random.h"
#include "gen/vegetation.h"
#include "platform/output.h"
#include "voxel/map.h"

void generate(const char* name, unsigned random)
{
    // The order of the steps is part of the landscape.
    seedrandom(random);
    loadheighttrans(name);
    generateheight();
    computelight();   // from the raw heights
    transheight();
    computeveg();     // draws the remaining random numbers
    computeshadow();  // from the final heights
    compressdata();
}

void compressdata()
{
    for (int i = 0; i < MAP_CELLS; ++i)
        map[i] = PackCell(static_cast<int16_t>(map[i]), light[i], veg[i]);
}

void terminate(const char* m)
{
    FatalExit(10, "ERROR: %s\n", m);
}
