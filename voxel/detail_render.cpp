/*
 * Draws the landscape at detail 2 and up by setting up one ray per pixel column and handing it to
 * a drawer that writes straight into page and depth memory. SetDetail has to run first: it sizes
 * the pages, points the depth-buffer globals at storage of the same size and builds the ray tables
 * the column loop reads. Both public drawing calls share one template, which adds up the cells
 * only for the counted one.
 */
#include "voxel/detail_render.h"

#include <vector>

#include "voxel/detail_columns.h"
#include "voxel/detail_tables.h"
#include "voxel/map.h"
#include "voxel/rays.h"

std::array<int32_t, MAX_PAGE_WIDTH> bZActiveDetail{};

namespace {
// The depth buffer of the higher details (detail 1 keeps it in the storage of `light`).
std::vector<int16_t> detailDepth;

template <bool COUNT>
long RenderDetailWindow(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                        long scr_width, long page)
{
    const int detail = pageLayout.detail;
    // Detail 1 stores pixels in pairs, so a column's rows are not contiguous as the ray drawers
    // need.
    if (detail == 1 || scr_pos < 0 || scr_width < 1 || scr_pos + scr_width > PageWidth())
        return 0;
    CRayTarget target{nullptr, nullptr, PageHeight(), height, 0, 512 * detail};
    const int32_t map_offset = EyeCellIndex(x, y);
    long cells = 0;
    for (long col = 0; col < scr_width; ++col) {
        const int pixelColumn = static_cast<int>(scr_pos + col);
        target.pixels = PagePixel(static_cast<int>(page), pixelColumn, 0);
        target.depth = ZBufBottom(pixelColumn);
        target.horizon = ColumnHorizon(h1, h2, col, scr_width);
        const CRay r = SetUpRay(fineTables, x, y, forward_ray, col, scr_width);
        // The flag is indexed from the window's first column, the pixel and depth pointers from
        // the page's.
        const int32_t looked = (bZActiveDetail[col] ? detailz_tab : detail_tab)[r.fn_idx](r, map_offset, target);
        if constexpr (COUNT)
            cells += looked;
    }
    return cells;
}
}  // namespace

void SetDetail(int n, int viewDistance)
{
    SetPageDetail(n);
    if (pageLayout.detail == 1) {
        zBufStorage = lightAndDepthStorage.data();
        zBufRows = SCREEN_HEIGHT;
        return;
    }
    const size_t entries = static_cast<size_t>(PageWidth()) * PageHeight();
    // Detail 2 takes 640 x 400 = 256,000 entries; a repeated call at the same detail keeps the
    // buffer and its contents.
    if (detailDepth.size() != entries) {
        detailDepth.assign(entries, 0);
        detailDepth.shrink_to_fit();
    }
    // Taken only after the resize, which can move the storage.
    zBufStorage = detailDepth.data();
    zBufRows = PageHeight();
    InitDetailTables(PageWidth(), viewDistance);
}

int ViewDistance()
{
    // fine_view_distance keeps its last value after a return to detail 1, so the detail is tested
    // first.
    return pageLayout.detail == 1 ? VIEW_DISTANCE : fine_view_distance;
}

void DrawDetailLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                         long scr_width, long page)
{
    RenderDetailWindow<false>(x, y, height, forward_ray, h1, h2, scr_pos, scr_width, page);
}

long DrawDetailLandscapeCounted(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                                long scr_width, long page)
{
    return RenderDetailWindow<true>(x, y, height, forward_ray, h1, h2, scr_pos, scr_width, page);
}
