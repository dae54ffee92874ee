/*
 * Takes each window column through its steps in turn: horizon, ray, walk over the map and, when
 * drawing, pixels. Walker and drawer communicate through global per-ray tables that the next
 * column overwrites, so a column is finished before the next begins. Drawing and measuring are
 * instances of one template and so follow the same walk.
 */
#include "voxel/render.h"

#include "voxel/rays.h"
#include "voxel/walkers.h"

std::array<int32_t, 160> bZActive{};

namespace {
// Walks (and with DRAW draws) every column of the window; with COUNT returns the cells
// entered in the per-ray tables.
template <bool DRAW, bool COUNT>
long RenderWindow(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                  long scr_width, long page)
{
    if (scr_pos < 0 || scr_width < 1 || scr_pos + scr_width > 160)
        return 0;  // not a window of the screen: nothing to draw
    // The walkers read eye height and horizon from globals, so both are set before the call.
    nObserverHeight = static_cast<int32_t>(height);
    const int32_t map_offset = EyeCellIndex(x, y);
    long cells = 0;
    for (long scr_col = 0; scr_col < scr_width; ++scr_col) {
        nHorizont = ColumnHorizon(h1, h2, scr_col, scr_width);
        const CRay r = SetUpRay(x, y, forward_ray, scr_col, scr_width);
        // Indexed from the window's first column, whereas the drawers get the screen column.
        const bool depth = bZActive[scr_col] != 0;
        (depth ? fnz_tab : fn_tab)[r.fn_idx](r.n, map_offset, r.h_dist, r.h_dist_inc, r.v_dist,
                                            r.v_dist_inc);
        if constexpr (DRAW) {
            if (depth)
                DrawZColumn(page, scr_pos + scr_col, r.n);
            else
                DrawColumn(page, scr_pos + scr_col, r.n);
        }
        if constexpr (COUNT) {
            // Entries run from n down to the marker: n = 150 with the marker at 30 gives 120
            // cells.
            int32_t k = r.n;
            while (hValueTab[k] != END_MARKER)
                --k;
            cells += r.n - k;
        }
    }
    return cells;
}
}  // namespace

void DrawLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                   long scr_width, long page)
{
    RenderWindow<true, false>(x, y, height, forward_ray, h1, h2, scr_pos, scr_width, page);
}

long WalkLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                   long scr_width, bool countCells)
{
    if (countCells)
        return RenderWindow<false, true>(x, y, height, forward_ray, h1, h2, scr_pos, scr_width, 0);
    return RenderWindow<false, false>(x, y, height, forward_ray, h1, h2, scr_pos, scr_width, 0);
}
