#include <gtest/gtest.h>

#include <vector>

#include "tests/voxel/voxel_fixture.h"
#include "voxel/walkers.h"

namespace {

constexpr int32_t NEVER = 0x7FFFFFFF;

class Walk : public LandscapeTest {
protected:
    // The eye 40 sub-units into cell (column 7, row 300), looking along angle 0 from the
    // middle column: crossings every 2048 depth units from 1281 on, toward smaller rows.
    static constexpr int EYE_ROW = 300, EYE_COL = 7;
    static int32_t EyeCell() { return EYE_ROW * 512 + EYE_COL; }
    // The cell j cells ahead of the eye along that ray.
    static uint16_t& Ahead(int j) { return map[(EYE_ROW - j) * 512 + EYE_COL]; }
    static void WalkNorth(Walker w, int32_t eye, int32_t horizon, int32_t n = 150)
    {
        nObserverHeight = eye;
        nHorizont = horizon;
        w(n, EyeCell(), 1281, 2048, NEVER, NEVER);
    }
    void SetUp() override
    {
        hValueTab.fill(-999);
        cValueTab.fill(0xEE);
        zValueTab.fill(-999);
    }
};

TEST_F(Walk, WorkedColumnOverFlatGround)
{
    FillMap(6405);
    for (Walker w : {Quad1, ZQuad1}) {
        WalkNorth(w, 8453, 133);
        const int32_t rows[] = {-62, -8, 23, 42};
        const int32_t dists[] = {5377, 7425, 9473, 11521};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(hValueTab[150 - i], rows[i]) << i;
            EXPECT_EQ(cValueTab[150 - i], 6405 & 0xFF);
            if (w == ZQuad1) {
                EXPECT_EQ(zValueTab[150 - i], dists[i]) << i;
            }
        }
        for (int k = 5; k >= 1; --k)
            EXPECT_EQ(hValueTab[k], 130) << k;
        EXPECT_EQ(hValueTab[0], END_MARKER);
    }
    // The plain walker leaves the distances alone.
    SetUp();
    WalkNorth(Quad1, 8453, 133);
    EXPECT_EQ(zValueTab[150], -999);
}

TEST_F(Walk, EyesOwnCellAndTheNextAreNeverLookedAt)
{
    FillMap(6405);
    map[EyeCell()] = 40000;  // far above the eye: would end the walk at once
    Ahead(1) = 40000;
    WalkNorth(Quad1, 8453, 133);
    EXPECT_EQ(hValueTab[150], -62);
    EXPECT_EQ(hValueTab[0], END_MARKER);
}

TEST_F(Walk, RisingGroundAheadGoesThroughEveryPhase)
{
    FillMap(0);
    Ahead(4) = 6000;   // first cell at or above the eye
    Ahead(5) = 100;    // below the eye but above the phase's start value 0: projected
    Ahead(6) = 7000;   // highest so far
    Ahead(7) = 6999;   // lower: repeats the last row
    Ahead(8) = 7000;   // equal: projected again
    Ahead(9) = 20000;  // rises above the top edge: the column is full
    WalkNorth(ZQuad1, 5000, 100);
    const struct {
        int k;
        int32_t row, dist;
        uint8_t colour;
    } expected[] = {
        {150, -376, 5377, 0},                   // cell 2, leaving distance
        {149, -244, 7425, 0},                   // cell 3
        {148, 168, 7425, 6000 & 0xFF},          // cell 4 at its entry distance
        {147, -164, 9473, 100},                 // cell 5 at its entry distance
        {146, 188, 11521, 7000 & 0xFF},         // cell 6
        {145, 188, -999, 0xEE},                 // cell 7: nothing but the row written
        {144, 165, 15617, 7000 & 0xFF},         // cell 8
        {143, 200, 17665, 20000 & 0xFF},        // cell 9: full
    };
    for (const auto& e : expected) {
        EXPECT_EQ(hValueTab[e.k], e.row) << e.k;
        EXPECT_EQ(zValueTab[e.k], e.dist) << e.k;
        EXPECT_EQ(cValueTab[e.k], e.colour) << e.k;
    }
    EXPECT_EQ(hValueTab[142], END_MARKER);
    EXPECT_EQ(hValueTab[141], -999);  // the rest of the ray is not walked
}

TEST_F(Walk, EyeBelowTheGroundEndsFullAtTheFirstCell)
{
    FillMap(6405);
    WalkNorth(ZQuad1, 1000, 133);
    EXPECT_EQ(hValueTab[150], 200);
    EXPECT_EQ(zValueTab[150], 3329);  // where the ray entered the cell
    EXPECT_EQ(hValueTab[149], END_MARKER);
}

TEST_F(Walk, FlatGroundBelowReachesTheHorizonRow)
{
    FillMap(6405);
    WalkNorth(Quad1, 6469, 133);  // 64 cell units above the ground
    // Cell j leaves at 1281 + 2048 j; from 32768 on the quotient truncates to 0.
    EXPECT_EQ(hValueTab[150 - (15 - 2)], 132);  // j = 15 at 32001
    for (int j = 16; j <= 151; ++j)
        EXPECT_EQ(hValueTab[150 - (j - 2)], 133) << j;
    EXPECT_EQ(hValueTab[0], END_MARKER);
}

TEST_F(Walk, ShortWalkPutsTheMarkerAtZero)
{
    FillMap(6405);
    WalkNorth(Quad1, 8453, 133, 3);
    EXPECT_EQ(hValueTab[3], -62);
    EXPECT_EQ(hValueTab[1], 23);
    EXPECT_EQ(hValueTab[0], END_MARKER);
    EXPECT_EQ(hValueTab[4], -999);
}

// Each walker steps the cell index by its own pair of steps, modulo 2^18.
TEST_F(Walk, QuadrantsStepTheirWayAndWrap)
{
    struct Case {
        Walker w;
        int32_t sx, sy;
    } cases[] = {{Quad1, -1, -512}, {Quad2, 1, -512}, {Quad3, -1, 512}, {Quad4, 1, 512},
                 {ZQuad1, -1, -512}, {ZQuad2, 1, -512}, {ZQuad3, -1, 512}, {ZQuad4, 1, 512}};
    for (const auto& c : cases) {
        FillMap(0);
        // The walk crosses x at 100, y at 150, then x every 200 from 300 on: from cell 0 it
        // enters sx (never looked at), then sx + sy and 2 sx + sy, modulo 2^18.
        map[static_cast<uint32_t>(c.sx + c.sy) & MAP_MASK] = 1007;
        map[static_cast<uint32_t>(2 * c.sx + c.sy) & MAP_MASK] = 1003;
        SetUp();
        nObserverHeight = 2000;
        nHorizont = 100;
        c.w(4, 0, 150, 1000000, 100, 200);
        EXPECT_EQ(cValueTab[4], 1007 & 0xFF) << c.sx << "," << c.sy;
        EXPECT_EQ(hValueTab[4], (-993 * 512) / 300 + 100);  // leaves it at the next x line
        EXPECT_EQ(cValueTab[3], 1003 & 0xFF) << c.sx << "," << c.sy;
        EXPECT_EQ(hValueTab[3], (-997 * 512) / 500 + 100);
        EXPECT_EQ(hValueTab[0], END_MARKER);
    }
}

}  // namespace
