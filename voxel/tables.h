// The view tables: per-column ray angles and fish-eye factors, per-angle ray lengths and
// walk depths, and the depth-buffer column addresses. Filled once per run, then read only.
#pragma once

#include <array>
#include <cstdint>

// Landscape columns of the full screen; narrower windows use the middle of the tables.
constexpr int VIEW_COLUMNS = 160;
// Angle units of a full turn.
constexpr int ANGLE_UNITS = 2560;
// Largest number of cells a ray may visit; the per-ray tables hold 410 entries.
constexpr int MAX_DEPTH = 400;

// Distance from the eye to the projection plane, in landscape columns.
extern double d;
// Angle of each landscape column relative to the view direction, in angle units.
extern std::array<int16_t, VIEW_COLUMNS> scr_cortab;
// Fish-eye correction of each landscape column, 2048 = 1.0.
extern std::array<int32_t, VIEW_COLUMNS> cf;
// Ray length per cell travelled along x for each ray angle, 2^22 = one cell; 0x7FFFFFFF
// where the ray never moves along x.
extern std::array<int32_t, ANGLE_UNITS> dist_tab;
// Number of cells the renderer visits along a ray of each angle.
extern std::array<int16_t, ANGLE_UNITS> depth_tab;
// Depth-buffer entry of the bottom row of each pixel column (ZBufBottom).
extern std::array<int16_t*, 320> zBufTab;

// The trigonometry both sets of view tables are made of (these and the finer ones of high
// detail), in double precision, every conversion truncating toward zero.
// Angle of column i of a screen whose middle column is h, seen from d columns away, in
// angle units of unitRadians each.
int32_t ColumnAngle(int i, int h, double d, double unitRadians);
// Fish-eye correction of a ray `angle` units (of `units` per turn) off the view direction,
// 2048 = 1.0.
int32_t FisheyeFactor(int32_t angle, int32_t units);
// Ray length per cell travelled along x for a ray of angle a (of `units` per turn),
// 2^22 = one cell; 0x7FFFFFFF for a ray that never moves along x and for lengths beyond it.
int32_t RayLength(int32_t a, int32_t units);
// Cells a ray visits along `length` of ray length (2^22 per cell), given its lengths per
// cell travelled along x and along y.
int32_t CellsAlong(int64_t length, int32_t alongX, int32_t alongY);

// Called once per run by the first flight start (and the tool) with 160: fills all view
// tables for scr_width landscape columns, printing progress lines. Ends the program with
// exit status 1 if a ray would visit more cells than the renderer's tables hold.
void InitLandscapeGlobals(long scr_width);
