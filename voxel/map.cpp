#include "voxel/map.h"

#include <cmath>

std::array<uint16_t, MAP_CELLS> map{};
std::array<uint8_t, MAP_CELLS> veg{};
std::array<int16_t, 1024> htab{};
alignas(64) std::array<int16_t, MAP_CELLS / 2> lightAndDepthStorage{};
uint8_t* const light = reinterpret_cast<uint8_t*>(lightAndDepthStorage.data());
int16_t* zBufStorage = lightAndDepthStorage.data();
int32_t zBufRows = 200;

long GetMapHeight(long x, long y)
{
    // Rows and columns do not wrap apart: the linear index wraps as a whole.
    const long index = (y >> 6) * MAP_SIZE + (x >> 6);
    return map[static_cast<uint32_t>(index) & MAP_MASK];
}

namespace {

// trunc(v) as a long. A value beyond long (a hostile coordinate) would make the
// conversion undefined; only its low 24 bits choose the cell, and fmod keeps them exactly.
long MapUnits(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (std::fabs(v) >= 9.0e18)
        v = std::fmod(v, 16777216.0);
    return static_cast<long>(v);
}

}  // namespace

long GetGroundCell(double x, double y)
{
    return GetMapHeight(MapUnits(x * 64.0), MapUnits(y * 64.0));
}
