#include <gtest/gtest.h>

#include "tests/voxel/voxel_fixture.h"
#include "voxel/rays.h"

namespace {

using RaySetUp = LandscapeTest;
constexpr int32_t NEVER = 0x7FFFFFFF;

TEST_F(RaySetUp, HorizonRunsStraightAcrossTheWindow)
{
    EXPECT_EQ(ColumnHorizon(175, 91, 0, 160), 175);
    EXPECT_EQ(ColumnHorizon(175, 91, 80, 160), 133);
    EXPECT_EQ(ColumnHorizon(175, 91, 159, 160), 91);
    // Truncation toward zero on a falling horizon: 175 + (-84 * 1) / 159 = 175.
    EXPECT_EQ(ColumnHorizon(175, 91, 1, 160), 175);
    EXPECT_EQ(ColumnHorizon(91, 175, 1, 160), 91);
    EXPECT_EQ(ColumnHorizon(91, 175, 78, 79), 175);
    EXPECT_EQ(ColumnHorizon(91, 175, 0, 1), 91);  // no division by zero
}

TEST_F(RaySetUp, WorkedColumnLooksStraightAlongMinusY)
{
    // Column 80 of a full window looking along 0, the eye 40 sub-units into its cell.
    const CRay r = SetUpRay(64 * 7 + 10, 64 * 3 + 40, 0, 80, 160);
    EXPECT_EQ(r.ray, 0);
    EXPECT_EQ(r.fn_idx, 0);
    EXPECT_EQ(r.n, 150);
    EXPECT_EQ(r.h_dist_inc, 2048);
    EXPECT_EQ(r.h_dist, 1281);
    EXPECT_EQ(r.v_dist, NEVER);
    EXPECT_EQ(r.v_dist_inc, NEVER);
}

struct AxisCase {
    long ray;
    int fn_idx;
    bool crossesX, crossesY;
};

TEST_F(RaySetUp, WalkerChoiceOnAndBesideTheAxes)
{
    const AxisCase cases[] = {
        {0, 0, false, true},    {1, 1, true, true},     {639, 1, true, true},  {640, 1, true, false},
        {641, 3, true, true},   {1279, 3, true, true},  {1280, 2, false, true}, {1281, 2, true, true},
        {1919, 2, true, true},  {1920, 0, true, false}, {1921, 0, true, true},  {2559, 0, true, true},
    };
    for (const auto& c : cases) {
        // Column 80 looks straight along forward_ray.
        const CRay r = SetUpRay(100, 100, c.ray, 80, 160);
        EXPECT_EQ(r.ray, c.ray);
        EXPECT_EQ(r.fn_idx, c.fn_idx) << "ray " << c.ray;
        EXPECT_EQ(r.v_dist == NEVER && r.v_dist_inc == NEVER, !c.crossesX) << "ray " << c.ray;
        EXPECT_EQ(r.h_dist == NEVER && r.h_dist_inc == NEVER, !c.crossesY) << "ray " << c.ray;
        EXPECT_EQ(r.n, depth_tab[c.ray]);
    }
}

TEST_F(RaySetUp, RayAnglesWrapIntoOneTurn)
{
    EXPECT_EQ(SetUpRay(0, 0, 2500, 159, 160).ray, 151);
    EXPECT_EQ(SetUpRay(0, 0, 0, 0, 160).ray, 2560 - 213);
    EXPECT_EQ(SetUpRay(0, 0, 2560, 80, 160).ray, 0);
    EXPECT_EQ(SetUpRay(0, 0, 2560, 0, 160).ray, 2560 - 213);
    // Directions outside one turn still give a ray of the table.
    EXPECT_EQ(SetUpRay(0, 0, 3 * 2560 + 5, 80, 160).ray, 5);
    EXPECT_EQ(SetUpRay(0, 0, -100, 80, 160).ray, 2460);
    EXPECT_EQ(SetUpRay(0, 0, -3000, 0, 160).ray, (-3000 - 213 + 2 * 2560) % 2560);
}

TEST_F(RaySetUp, NarrowWindowUsesTheMiddleOfTheTables)
{
    const long forward = 1000;
    const CRay first = SetUpRay(0, 0, forward, 0, 79);
    const CRay last = SetUpRay(0, 0, forward, 78, 79);
    EXPECT_EQ(first.ray, forward - 114);
    EXPECT_EQ(last.ray, forward + 109);
    for (long col = 0; col < 79; ++col) {
        const CRay r = SetUpRay(0, 0, forward, col, 79);
        EXPECT_EQ(r.ray, forward + scr_cortab[40 + col]);
        EXPECT_EQ(r.v_dist_inc, dist_tab[r.ray] / cf[40 + col]) << col;
        EXPECT_EQ(r.h_dist_inc, dist_tab[r.ray + 640] / cf[40 + col]) << col;
    }
}

TEST_F(RaySetUp, FirstCrossingsFromThePositionInsideTheCell)
{
    // Toward smaller x from a cell boundary: the first crossing comes at once.
    const CRay west = SetUpRay(64 * 5, 64 * 5 + 17, 1920, 80, 160);
    EXPECT_EQ(west.v_dist, 1);
    EXPECT_EQ(west.v_dist_inc, 2048);
    // Toward larger x from the same boundary: a whole cell ahead.
    const CRay east = SetUpRay(64 * 5, 64 * 5 + 17, 640, 80, 160);
    EXPECT_EQ(east.v_dist, 2049);
    // Diagonal toward larger x and larger y, 10 and 20 sub-units into the cell; negative
    // coordinates keep their position inside the cell (x AND 63).
    const CRay diag = SetUpRay(-64 + 10, -640 + 20, 960, 80, 160);
    EXPECT_EQ(diag.fn_idx, 3);
    EXPECT_EQ(diag.v_dist, (((64 - 10) * diag.v_dist_inc) >> 6) + 1);
    EXPECT_EQ(diag.h_dist, (((64 - 20) * diag.h_dist_inc) >> 6) + 1);
}

TEST_F(RaySetUp, EyeCellIndexWrapsAsOneLinearIndex)
{
    EXPECT_EQ(EyeCellIndex(63, 63), 0);
    EXPECT_EQ(EyeCellIndex(32767, 0), 511);
    EXPECT_EQ(EyeCellIndex(32768, 0), 512);
    EXPECT_EQ(EyeCellIndex(-1, 0), 262143);
    EXPECT_EQ(EyeCellIndex(0, -64), 511 * 512);
    EXPECT_EQ(EyeCellIndex(0, 32768), 0);
    EXPECT_EQ(EyeCellIndex(-64, -64), 510 * 512 + 511);  // the column borrows from the row
}

}  // namespace
