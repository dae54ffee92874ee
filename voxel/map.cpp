#include "voxel/map.h"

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

long GetGroundCell(double x, double y)
{
    return GetMapHeight(static_cast<long>(x * 64.0), static_cast<long>(y * 64.0));
}
