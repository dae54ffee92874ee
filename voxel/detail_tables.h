// The view tables of high detail: one ray per pixel column of a page 320N pixels wide,
// over the same 60 degrees, at angles fine enough that neighbouring rays differ. The
// original tables (tables.h) stay as they are for detail 1.
#pragma once

#include <array>
#include <cstdint>

#include "vga/vga.h"
#include "voxel/rays.h"
#include "voxel/tables.h"

// Fine angle units per angle unit, and per full turn (40,960).
constexpr int FINE_STEPS = 16;
constexpr int FINE_UNITS = ANGLE_UNITS * FINE_STEPS;
// Cells of ray length a ray walks: the original distance, and the farthest the view
// distance setting allows.
constexpr int VIEW_DISTANCE = 150;
constexpr int MAX_VIEW_DISTANCE = 400;

// Rays of the full page (320N), and the cells of ray length each walks.
extern int32_t fine_columns;
extern int32_t fine_view_distance;
// Per ray column: its angle off the view direction in fine units, its fish-eye factor.
extern std::array<int16_t, MAX_PAGE_WIDTH> fine_cortab;
extern std::array<int32_t, MAX_PAGE_WIDTH> fine_cf;
// Per fine angle: the ray length per cell along x (2^22 = one cell, 0x7FFFFFFF where the
// ray all but runs along x), and the cells to visit.
extern std::array<int32_t, FINE_UNITS> fine_dist_tab;
extern std::array<int16_t, FINE_UNITS> fine_depth_tab;
// The four tables above for SetUpRay.
extern CViewTables fineTables;

// Called by SetDetail: the tables for a page of `columns` rays and walks of viewDistance
// cells (VIEW_DISTANCE to MAX_VIEW_DISTANCE) of ray length. Prints nothing.
void InitDetailTables(int columns, int viewDistance);
