// The raw height field: midpoint subdivision of the torus, squares of 256 down to 2.
#include "gen/generate.h"

#include "gen/random.h"
#include "platform/output.h"
#include "voxel/map.h"

namespace {

// The map as the signed heights it holds during generation, row after row.
int16_t* Heights()
{
    return reinterpret_cast<int16_t*>(map.data());
}

// One pass with the square size known to the compiler (a cheap modulo in randinc).
// Squares in row-major order, three draws each: left edge, top edge, centre.
template <int D>
void Subdivide()
{
    constexpr int H = D / 2;
    int16_t* const heights = Heights();
    for (int i = 0; i < MAP_SIZE; i += D) {
        int16_t* const top = heights + i * MAP_SIZE;
        int16_t* const mid = heights + ((i + H) & (MAP_SIZE - 1)) * MAP_SIZE;
        const int16_t* const bottom = heights + ((i + D) & (MAP_SIZE - 1)) * MAP_SIZE;
        // The right corners of one square are the left corners of the next; the pass
        // never writes a corner, so they can stay in registers.
        int32_t a = top[0], e = bottom[0];
        for (int j = 0; j < MAP_SIZE; j += D) {
            const int jd = (j + D) & (MAP_SIZE - 1);
            const int32_t b = top[jd], f = bottom[jd];
            mid[j] = static_cast<int16_t>((a + e) / 2 + randinc(D));
            top[j + H] = static_cast<int16_t>((a + b) / 2 + randinc(D));
            mid[j + H] = static_cast<int16_t>((a + b + e + f) / 4 + randinc(D));
            a = b;
            e = f;
        }
    }
}

// The last pass draws nothing, so it is plain averaging: the squares of one row of
// squares (three distinct map rows) in one sweep the compiler can vectorize.
void AverageSquares(int16_t* __restrict top, int16_t* __restrict mid, const int16_t* __restrict bottom)
{
    for (int j = 0; j < MAP_SIZE - 2; j += 2) {
        const int32_t a = top[j], b = top[j + 2], e = bottom[j], f = bottom[j + 2];
        mid[j] = static_cast<int16_t>((a + e) / 2);
        top[j + 1] = static_cast<int16_t>((a + b) / 2);
        mid[j + 1] = static_cast<int16_t>((a + b + e + f) / 4);
    }
    // The last square takes its right corners from column 0.
    const int32_t a = top[MAP_SIZE - 2], b = top[0], e = bottom[MAP_SIZE - 2], f = bottom[0];
    mid[MAP_SIZE - 2] = static_cast<int16_t>((a + e) / 2);
    top[MAP_SIZE - 1] = static_cast<int16_t>((a + b) / 2);
    mid[MAP_SIZE - 1] = static_cast<int16_t>((a + b + e + f) / 4);
}

template <>
void Subdivide<2>()
{
    int16_t* const heights = Heights();
    for (int i = 0; i < MAP_SIZE; i += 2)
        AverageSquares(heights + i * MAP_SIZE, heights + (i + 1) * MAP_SIZE,
                       heights + ((i + 2) & (MAP_SIZE - 1)) * MAP_SIZE);
}

// Any other square size, cell by cell with wrapping.
void SubdivideAny(int d)
{
    const int h = d / 2;
    for (int i = 0; i < MAP_SIZE; i += d) {
        for (int j = 0; j < MAP_SIZE; j += d) {
            const int32_t a = MapHeight(i, j), b = MapHeight(i, j + d);
            const int32_t e = MapHeight(i + d, j), f = MapHeight(i + d, j + d);
            MapHeight(i + h, j) = static_cast<int16_t>((a + e) / 2 + randinc(d));
            MapHeight(i, j + h) = static_cast<int16_t>((a + b) / 2 + randinc(d));
            MapHeight(i + h, j + h) = static_cast<int16_t>((a + b + e + f) / 4 + randinc(d));
        }
    }
}

}  // namespace

int randinc(int d)
{
    if (d <= 3)
        return 0;
    return drawrandom() % (4 * d + 1) - 2 * d;
}

void midpoint(int d)
{
    ConsolePrintf("Generating level %d...\n", d);
    switch (d) {
    case 256: Subdivide<256>(); break;
    case 128: Subdivide<128>(); break;
    case 64: Subdivide<64>(); break;
    case 32: Subdivide<32>(); break;
    case 16: Subdivide<16>(); break;
    case 8: Subdivide<8>(); break;
    case 4: Subdivide<4>(); break;
    case 2: Subdivide<2>(); break;
    default: SubdivideAny(d); break;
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
