// The set-up of one landscape column's ray, and DrawLandscape's walks without its column
// drawing, for measuring and checking the walk.
#pragma once

#include <cstdint>

// One column's ray: its angle (in the units of the tables it came from), walker index (bit 0: toward +x, bit 1: toward +y), cells to
// visit and the walker's distances in depth units (0x7FFFFFFF for lines it runs along).
struct CRay {
    long ray;
    int fn_idx;
    int32_t n;
    int32_t h_dist, h_dist_inc, v_dist, v_dist_inc;
};

// Called by DrawLandscape: the map index of the eye's cell at map coordinates (x, y).
int32_t EyeCellIndex(long x, long y);
// Called by DrawLandscape: the horizon row of window column scr_col.
int32_t ColumnHorizon(long h1, long h2, long scr_col, long scr_width);
// The view tables a ray is set up from: the original ones (160 columns, 2560 angle units
// per turn) or the finer ones of high detail.
struct CViewTables {
    int32_t units;    // angle units per turn
    int32_t columns;  // columns of the full screen; a narrower window uses their middle
    const int16_t* cortab;
    const int32_t* cf;
    const int32_t* dist;
    const int16_t* depth;
};
// The original tables (tables.h).
extern const CViewTables originalTables;

// Called by the renderers for each window column: the ray of column scr_col of a window
// scr_width columns wide, the eye at map coordinates (x, y) looking along forward_ray
// (in the tables' angle units, 0 to one turn).
CRay SetUpRay(const CViewTables& tables, long x, long y, long forward_ray, long scr_col, long scr_width);
// The same from the original tables: the ray of DrawLandscape.
CRay SetUpRay(long x, long y, long forward_ray, long scr_col, long scr_width);

// Called by the benchmarks and tests: sets up and walks every ray of the window exactly as
// DrawLandscape does (bZActive chooses the walker) but draws nothing. With countCells,
// returns the number of cells entered in the per-ray tables over all columns, else 0.
long WalkLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                   long scr_width, bool countCells);
