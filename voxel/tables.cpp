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
    return dist_tab[a + 640 <= ANGLE_UNITS - 1 ? a + 640 : a - 1920];
}
}  // namespace

void InitLandscapeGlobals(long scr_width)
{
    // The column tables hold 160 entries; a wider screen is cut to them.
    const int width = static_cast<int>(scr_width < VIEW_COLUMNS ? scr_width : VIEW_COLUMNS);
    const int h = static_cast<int>(scr_width / 2);
    const double halfView = 0.5235987755982988;  // 30 degrees to either side

    d = static_cast<double>(scr_width) / (std::tan(halfView) + std::tan(halfView));
    ConsolePrintf("Be patient ....\n");
    ConsolePrintf("Calculating screen correction table\n");
    for (int i = 0; i < width; ++i) {
        const double alpha = i < h ? -std::atan((h - i) / d) : std::atan((i - h) / d);
        scr_cortab[i] = static_cast<int16_t>(static_cast<int32_t>(alpha / ANGLE_UNIT));
    }

    ConsolePrintf("Calculating perspective correction table\n");
    for (int i = 0; i < width; ++i)
        cf[i] = static_cast<int32_t>(2048.0 / std::cos(scr_cortab[i] * 2 * PI / ANGLE_UNITS));

    ConsolePrintf("Calculating distance table\n");
    for (int a = 0; a < ANGLE_UNITS; ++a) {
        if (a == 0 || a == 1280)
            dist_tab[a] = INFINITE_DIST;
        else
            dist_tab[a] = std::abs(static_cast<int32_t>(CELL_LENGTH / std::sin(a * 2 * PI / ANGLE_UNITS)));
    }

    ConsolePrintf("Calculating depth table\n");
    for (int a = 0; a < ANGLE_UNITS; ++a) {
        depth_tab[a] = static_cast<int16_t>(DEPTH_LENGTH / dist_tab[a] + DEPTH_LENGTH / QuarterOn(a));
        if (depth_tab[a] > MAX_DEPTH)
            FatalExit(1, "MAX_DEPTH too short!");
    }

    for (int x = 0; x < 320; ++x)
        zBufTab[x] = ZBufBottom(x);
}
