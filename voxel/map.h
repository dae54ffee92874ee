// The course landscape: 512 x 512 packed cells that repeat in both directions, and the
// generator's byte arrays that share its rows and columns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr int MAP_SIZE = 512;
constexpr int MAP_CELLS = MAP_SIZE * MAP_SIZE;  // 262,144
constexpr uint32_t MAP_MASK = MAP_CELLS - 1;    // linear indices wrap in 18 bits

// Cell r * 512 + c. During generation a signed 16-bit height; afterwards the packed cell
// (height << 6 | light + 8 * vegetation), whose whole value is the height in cell units.
extern std::array<uint16_t, MAP_CELLS> map;
// Vegetation class of each cell, generator only.
extern std::array<uint8_t, MAP_CELLS> veg;
// Height-transformation table of the current course.
extern std::array<int16_t, 1024> htab;

// Light level of each cell. Its storage is shared with the depth buffer of the flights
// (320 pixel columns x 200 rows of signed 16-bit depths): the light levels are needed only
// while a course is generated, and generation fills them again before their next use.
extern std::array<int16_t, MAP_CELLS / 2> lightAndDepthStorage;
extern uint8_t* const light;

// Signed height of a cell while the map holds heights (generation only).
inline int16_t& MapHeight(int row, int col)
{
    return reinterpret_cast<int16_t&>(map[(row & (MAP_SIZE - 1)) * MAP_SIZE + (col & (MAP_SIZE - 1))]);
}

// The packed cell: the height keeps its low 10 bits, the shade code its low 6.
constexpr uint16_t PackCell(int height, int lightLevel, int vegClass)
{
    return static_cast<uint16_t>(static_cast<uint16_t>(height << 6) | ((lightLevel + 8 * vegClass) & 63));
}

// The packed cell at fixed-point map coordinates (64 per cell), the shade code included.
// Called by the flight loop and the flight model; divide by 1024.0 for world units.
long GetMapHeight(long x, long y);
// The packed cell under world point (x, y): map coordinates trunc(64 x) and trunc(64 y),
// converted toward zero in double precision. Called by the flight model for the ground
// under the glider and by the designer's tool, so both read the ground alike. Any
// coordinate is safe: beyond the range of long only the bits that wrap the map count.
long GetGroundCell(double x, double y);

// The depth buffer: every pixel column x holds its rows from the top row down, so the
// entry k rows above the bottom is ZBufBottom(x)[-k]. At detail 1 it is 320 columns of
// 200 rows in the storage of `light`; at detail N (SetDetail) 320N columns of 200N rows
// in storage of its own.
extern int16_t* zBufStorage;
extern int32_t zBufRows;
inline int16_t* ZBufBottom(int x)
{
    return zBufStorage + static_cast<ptrdiff_t>(zBufRows) * x + (zBufRows - 1);
}
