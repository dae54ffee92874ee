#include "voxel/rays.h"

#include "voxel/map.h"
#include "voxel/tables.h"

namespace {
constexpr int32_t NEVER = 0x7FFFFFFF;  // distance to grid lines a ray runs parallel to

// Distance to the first grid line ahead when the eye sits `inside` sub-units before it
// (at most 64 x 1,048,575: no overflow).
inline int32_t FirstCrossing(int32_t inside, int32_t inc)
{
    return ((inside * inc) >> 6) + 1;
}
}  // namespace

int32_t EyeCellIndex(long x, long y)
{
    // Only the low 18 bits count, so the index is formed in unsigned without overflow.
    const auto row = static_cast<uint64_t>(y >> 6);
    const auto col = static_cast<uint64_t>(x >> 6);
    return static_cast<int32_t>((row * MAP_SIZE + col) & MAP_MASK);
}

int32_t ColumnHorizon(long h1, long h2, long scr_col, long scr_width)
{
    if (scr_width < 2)  // a single column has nothing to interpolate
        return static_cast<int32_t>(h1);
    return static_cast<int32_t>(h1 + ((h2 - h1) * scr_col) / (scr_width - 1));
}

constinit const CViewTables originalTables = {ANGLE_UNITS, VIEW_COLUMNS, scr_cortab.data(), cf.data(), dist_tab.data(),
                                     depth_tab.data()};

CRay SetUpRay(const CViewTables& tables, long x, long y, long forward_ray, long scr_col, long scr_width)
{
    const long turn = tables.units, quarter = turn / 4, half = turn / 2, threeQuarters = half + quarter;
    // A narrower window shows the middle of the full field of view.
    const long t = (tables.columns - scr_width) / 2 + scr_col;
    const auto hrp_x = static_cast<int32_t>(x & 63);
    const auto hrp_y = static_cast<int32_t>(y & 63);

    CRay r{};
    r.ray = forward_ray + tables.cortab[t];
    if (r.ray > turn - 1)
        r.ray -= turn;
    else if (r.ray < 0)
        r.ray += turn;
    if (r.ray < 0 || r.ray > turn - 1) [[unlikely]]  // a view direction outside one turn
        r.ray = (r.ray % turn + turn) % turn;
    const long ray = r.ray;

    r.v_dist_inc = tables.dist[ray] / tables.cf[t];
    r.h_dist_inc = tables.dist[ray + quarter <= turn - 1 ? ray + quarter : ray - threeQuarters] / tables.cf[t];

    if (ray < quarter || ray > threeQuarters) {  // toward smaller y
        r.h_dist = FirstCrossing(hrp_y, r.h_dist_inc);
    } else if (ray != quarter && ray != threeQuarters) {  // toward larger y
        r.h_dist = FirstCrossing(64 - hrp_y, r.h_dist_inc);
        r.fn_idx |= 2;
    } else {
        r.h_dist = r.h_dist_inc = NEVER;
    }

    if (ray > half) {  // toward smaller x
        r.v_dist = FirstCrossing(hrp_x, r.v_dist_inc);
    } else if (ray != 0 && ray != half) {  // toward larger x
        r.v_dist = FirstCrossing(64 - hrp_x, r.v_dist_inc);
        r.fn_idx |= 1;
    } else {
        r.v_dist = r.v_dist_inc = NEVER;
    }

    r.n = tables.depth[ray];
    return r;
}

CRay SetUpRay(long x, long y, long forward_ray, long scr_col, long scr_width)
{
    return SetUpRay(originalTables, x, y, forward_ray, scr_col, scr_width);
}
