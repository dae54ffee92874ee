// The two passes of one landscape column: a walker follows the ray over the map and fills
// the per-ray tables, a column drawer turns those tables into pixels (and depths).
#pragma once

#include <array>
#include <cstdint>

// Entries of the per-ray tables: a walk of n steps (at most 409) uses indices n down to 0.
constexpr int RAY_ENTRIES = 410;
// hValueTab entry after the last written cell of a walk.
constexpr int32_t END_MARKER = 0x7FFFFFFF;

// Eye height in cell units for the current DrawLandscape call.
extern int32_t nObserverHeight;
// Horizon row (counted from the bottom) of the column being drawn.
extern int32_t nHorizont;

// Per-ray tables, indexed by step number (the nearest cell at index n): projected row or
// END_MARKER, low byte of the packed cell, and the distance it was projected at.
extern std::array<int32_t, RAY_ENTRIES> hValueTab;
extern std::array<uint8_t, RAY_ENTRIES> cValueTab;
extern std::array<int32_t, RAY_ENTRIES> zValueTab;

// A walker: (n, map_offset, h_dist, h_dist_inc, v_dist, v_dist_inc), distances in depth
// units. Fills hValueTab and cValueTab (the Z walkers also zValueTab) for one ray.
using Walker = void (*)(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc,
                        int32_t v_dist, int32_t v_dist_inc);

// Called through fn_tab by DrawLandscape. Quad1: toward -x and -y, Quad2: +x and -y,
// Quad3: -x and +y, Quad4: +x and +y.
void Quad1(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
           int32_t v_dist_inc);
void Quad2(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
           int32_t v_dist_inc);
void Quad3(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
           int32_t v_dist_inc);
void Quad4(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
           int32_t v_dist_inc);
// Called through fnz_tab by DrawLandscape: the same walks, also recording zValueTab.
void ZQuad1(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
            int32_t v_dist_inc);
void ZQuad2(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
            int32_t v_dist_inc);
void ZQuad3(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
            int32_t v_dist_inc);
void ZQuad4(int32_t n, int32_t map_offset, int32_t h_dist, int32_t h_dist_inc, int32_t v_dist,
            int32_t v_dist_inc);

// The walkers by direction index (bit 0: toward +x, bit 1: toward +y).
extern const std::array<Walker, 4> fn_tab;
extern const std::array<Walker, 4> fnz_tab;

// Called by DrawLandscape after a walker: draws landscape column col (0 to 159) of page
// from hValueTab[n] downward, the sky above the last drawn cell.
void DrawColumn(long page, long col, long n);
// Called by DrawLandscape after a Z walker: as DrawColumn, and writes the depth of every
// row into both pixel columns of the depth buffer (0x7FFF for the sky).
void DrawZColumn(long page, long col, long n);
