/*
 * Precomputes the trigonometry of the view so that rays can be set up in integer arithmetic. The
 * tables build on each other: the plane distance gives column angles, those give fish-eye factors,
 * and ray lengths give cell counts. InitLandscapeGlobals therefore has to keep its order.
 */
#include "voxel/tables.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "platform/output.h"
#include "voxel/map.h"

double d = 0.0;
std::array<int16_t, VIEW_COLUMNS> scr_cortab{};
std::array<int32_t, VIEW_COLUMNS> cf{};
std::array<int32_t, ANGLE_UNITS> dist_tab{};
std::array<int16_t, ANGLE_UNITS> depth_tab{};
std::array<int16_t*, 320> zBufTab{};

namespace {
constexpr double PI = std::numbers::pi;
constexpr double ANGLE_UNIT = 0.002454369260617026;  // radians per angle unit
constexpr int32_t INFINITE_DIST = 0x7FFFFFFF;
constexpr int32_t CELL_LENGTH = 4194304;         // 2^22
constexpr int32_t DEPTH_LENGTH = 150 * 4194304;  // 150 cells of ray length

// The ray-length table entry of the angle a quarter turn further on.
int32_t QuarterOn(int a)
{
    // The index wraps at a full turn: a = 2000 reads entry 80.
    return dist_tab[a + 640 <= ANGLE_UNITS - 1 ? a + 640 : a - 1920];
}
}  // namespace

int32_t ColumnAngle(int i, int h, double d, double unitRadians)
{
    // Columns left of the middle get negative angles: with 160 columns, column 0 lies at -213.3
    // units, cut to -213.
    const double alpha = i < h ? -std::atan((h - i) / d) : std::atan((i - h) / d);
    return static_cast<int32_t>(alpha / unitRadians);
}

int32_t FisheyeFactor(int32_t angle, int32_t units)
{
    // Dividing a ray length by this factor yields the distance along the view direction; -213 of
    // 2560 units gives 2363.
    return static_cast<int32_t>(2048.0 / std::cos(angle * 2 * PI / units));
}

int32_t RayLength(int32_t a, int32_t units)
{
    // The sine is zero at these angles but may compute as a tiny nonzero value, so they are caught
    // before the division.
    if (a % (units / 2) == 0)
        return INFINITE_DIST;
    const double length = std::fabs(CELL_LENGTH / std::sin(a * 2 * PI / units));
    return length < INFINITE_DIST ? static_cast<int32_t>(length) : INFINITE_DIST;
}

int32_t CellsAlong(int64_t length, int32_t alongX, int32_t alongY)
{
    // Each quotient counts the grid lines of one direction crossed: at 45 degrees, 150 cells of
    // length give 106 + 106 = 212.
    return static_cast<int32_t>(length / alongX + length / alongY);
}

void InitLandscapeGlobals(long scr_width)
{
    // The column tables hold 160 entries; a wider screen is cut to them.
    const int width = static_cast<int>(scr_width < VIEW_COLUMNS ? scr_width : VIEW_COLUMNS);
    const int h = static_cast<int>(scr_width / 2);
    const double halfView = 0.5235987755982988;  // 30 degrees to either side

    d = static_cast<double>(scr_width) / (std::tan(halfView) + std::tan(halfView));
    ConsolePrintf("Be patient ....\n");
    ConsolePrintf("Calculating screen correction table\n");
    for (int i = 0; i < width; ++i)
        scr_cortab[i] = static_cast<int16_t>(ColumnAngle(i, h, d, ANGLE_UNIT));

    ConsolePrintf("Calculating perspective correction table\n");
    for (int i = 0; i < width; ++i)
        cf[i] = FisheyeFactor(scr_cortab[i], ANGLE_UNITS);

    ConsolePrintf("Calculating distance table\n");
    for (int a = 0; a < ANGLE_UNITS; ++a)
        dist_tab[a] = RayLength(a, ANGLE_UNITS);

    ConsolePrintf("Calculating depth table\n");
    for (int a = 0; a < ANGLE_UNITS; ++a) {
        // QuarterOn reads entries ahead of a, so dist_tab must be complete before this loop.
        depth_tab[a] = static_cast<int16_t>(CellsAlong(DEPTH_LENGTH, dist_tab[a], QuarterOn(a)));
        if (depth_tab[a] > MAX_DEPTH)
            FatalExit(1, "MAX_DEPTH too short!");
    }

    // The depth buffer of detail 1, whichever detail is set (ZBufBottom follows the detail).
    for (int x = 0; x < 320; ++x)
        zBufTab[x] = lightAndDepthStorage.data() + 200 * x + 199;
}
