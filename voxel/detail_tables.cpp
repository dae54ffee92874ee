#include "voxel/detail_tables.h"

#include <algorithm>
#include <cmath>

int32_t fine_columns = 0;
int32_t fine_view_distance = 0;
std::array<int16_t, MAX_PAGE_WIDTH> fine_cortab{};
std::array<int32_t, MAX_PAGE_WIDTH> fine_cf{};
std::array<int32_t, FINE_UNITS> fine_dist_tab{};
std::array<int16_t, FINE_UNITS> fine_depth_tab{};
constinit CViewTables fineTables = {FINE_UNITS, MAX_PAGE_WIDTH, fine_cortab.data(), fine_cf.data(),
                                          fine_dist_tab.data(), fine_depth_tab.data()};

namespace {
constexpr double FINE_UNIT = 0.002454369260617026 / FINE_STEPS;  // radians
constexpr int64_t CELL_LENGTH = 4194304;                         // 2^22
}  // namespace

void InitDetailTables(int columns, int viewDistance)
{
    columns = std::clamp(columns, 2, MAX_PAGE_WIDTH);
    viewDistance = std::clamp(viewDistance, VIEW_DISTANCE, MAX_VIEW_DISTANCE);
    if (fine_view_distance == 0) {  // the per-angle lengths do not depend on the page
        for (int a = 0; a < FINE_UNITS; ++a)
            fine_dist_tab[a] = RayLength(a, FINE_UNITS);
    }
    if (viewDistance != fine_view_distance) {
        for (int a = 0; a < FINE_UNITS; ++a) {
            const int b = (a + FINE_UNITS / 4) % FINE_UNITS;
            fine_depth_tab[a] = static_cast<int16_t>(CellsAlong(viewDistance * CELL_LENGTH, fine_dist_tab[a],
                                                                fine_dist_tab[b]));
        }
        fine_view_distance = viewDistance;
    }

    // Rays of the full page spread over the same 60 degrees as the original 160; a
    // window of fewer columns uses the middle ones (fineTables.columns is the page's).
    fineTables.columns = columns;
    fine_columns = columns;
    const int h = columns / 2;
    const double d = columns / (2 * std::tan(0.5235987755982988));
    for (int i = 0; i < columns; ++i) {
        fine_cortab[i] = static_cast<int16_t>(ColumnAngle(i, h, d, FINE_UNIT));
        fine_cf[i] = FisheyeFactor(fine_cortab[i], FINE_UNITS);
    }
}
