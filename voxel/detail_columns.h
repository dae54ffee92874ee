// One ray column of a high-detail page: the ray is walked front to back and every cell
// that rises above everything nearer is drawn at once into the pixel column.
#pragma once

#include <array>
#include <cstdint>

#include "voxel/rays.h"

// Where a ray column is drawn, and the view it belongs to.
struct CRayTarget {
    uint8_t* pixels;   // the pixel column, bottom row first, rows contiguous
    int16_t* depth;    // ZBufBottom of the column: row k at depth[-k]
    int32_t rows;      // rows of the page
    int64_t eye;       // eye height, cell units
    int32_t horizon;   // horizon row of this column
    int32_t rowScale;  // rows per unit of height difference over distance: 512 x detail
};

// Walks ray r from the eye's cell map_offset and draws its column with the sky above it,
// recording depths with the Z variants; returns the cells looked at.
using RayDrawer = int32_t (*)(const CRay& r, int32_t map_offset, const CRayTarget& target);
// By direction index (bit 0: toward +x, bit 1: toward +y): without and with depth.
extern const std::array<RayDrawer, 4> detail_tab;
extern const std::array<RayDrawer, 4> detailz_tab;
