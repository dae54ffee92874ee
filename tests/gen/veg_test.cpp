#include <gtest/gtest.h>

#include <algorithm>

#include "gen/random.h"
#include "gen/vegetation.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

class GenVeg : public CQuietGenerator {};

TEST_F(GenVeg, GetheightWrapsOnce)
{
    MapHeight(0, 0) = 11;
    MapHeight(0, 7) = 22;
    MapHeight(7, 0) = 33;
    MapHeight(511, 511) = -44;
    EXPECT_EQ(getheight(512, 512), 11);
    EXPECT_EQ(getheight(0, 519), 22);
    EXPECT_EQ(getheight(519, 0), 33);
    EXPECT_EQ(getheight(511, 511), -44);
}

TEST_F(GenVeg, BaseLevelIsBareAndDrawsNothing)
{
    htab[0] = 50;
    FillHeights(50);
    const Cell raised[] = {{3, 4}, {200, 0}, {511, 511}};
    for (const auto& c : raised)
        MapHeight(c.row, c.col) = 51;
    MapHeight(9, 9) = -100;  // below the base as well
    seedrandom(42);
    computeveg();
    EXPECT_EQ(randomstate, StateAfter(42, 3)) << "one draw per cell above htab[0]";
    EXPECT_EQ(VegAt(0, 0), 0);
    EXPECT_EQ(VegAt(9, 9), 0);
    for (const auto& c : raised)
        EXPECT_EQ(VegAt(c.row, c.col), 1);
}

TEST_F(GenVeg, HeightBands)
{
    struct Case {
        int16_t height;
        int lowest, highest;  // over every possible draw
    };
    const Case cases[] = {
        {1, 1, 1},      {62, 1, 1},  {63, 1, 2},   {146, 1, 2}, {147, 2, 2},
        {500, 4, 4},    {700, 5, 6}, {780, 6, 6}, {1023, 7, 7}, {2000, 7, 7},
    };
    for (const auto& c : cases) {
        FillHeights(c.height);  // flat: never steep
        seedrandom(9);
        computeveg();
        int lowest = 8, highest = -1;
        for (uint8_t v : veg) {
            lowest = std::min<int>(lowest, v);
            highest = std::max<int>(highest, v);
        }
        EXPECT_EQ(lowest, c.lowest) << "height " << c.height;
        EXPECT_EQ(highest, c.highest) << "height " << c.height;
    }
}

TEST_F(GenVeg, ClassFollowsTheDraw)
{
    // Height 540 raised by draw % 85 crosses the band edge at 586 (7 x 586 / 1024 = 4).
    // Seed 1 draws 32422, 45287, 58516, 39741, 57138: raised by 37, 67, 36, 46, 18.
    FillHeights(540);
    seedrandom(1);
    computeveg();
    const int expected[] = {4, 5, 4, 5, 4};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(VegAt(0, k), expected[k]) << "cell " << k;
}

TEST_F(GenVeg, SteepGroundChangesTheClass)
{
    // Flat class-1 ground of height 10 with one higher cell at (5, 5): the three blocks
    // that hold it diagonally to another cell are steep.
    struct Case {
        int16_t spike;
        int32_t steepveg1;
        int expected;  // at (4, 4), (4, 5) and (5, 4)
    };
    const Case cases[] = {
        {200, 6, 6},   // steepness 190 > 100: class 1 becomes 6
        {110, 6, 1},   // steepness 100 is not steeper than 100
        {111, 6, 6},
        {200, 5, 5},   // one replacement only, though class 5 allows only 50
        {200, 300, 44},  // the byte keeps 300's low 8 bits
    };
    for (const auto& c : cases) {
        maxsteep = {0, 100, 100, 80, 70, 50, 70, 100};
        steepveg = {0, c.steepveg1, 4, 5, 6, 6, 5, 6};
        FillHeights(10);
        MapHeight(5, 5) = c.spike;
        computeveg();
        for (const Cell& cell : {Cell{4, 4}, Cell{4, 5}, Cell{5, 4}})
            EXPECT_EQ(VegAt(cell.row, cell.col), c.expected) << "spike " << c.spike << " at " << cell.row << "," << cell.col;
        EXPECT_EQ(VegAt(3, 3), 1);
        EXPECT_EQ(VegAt(6, 6), 1);
    }
}

TEST_F(GenVeg, SpikeCellOfClassTwoBecomesFour)
{
    FillHeights(10);
    MapHeight(5, 5) = 200;  // 7 x (200 .. 284) / 1024 + 1 is always 2
    computeveg();
    EXPECT_EQ(VegAt(5, 5), 4);
}

TEST_F(GenVeg, SteepnessWrapsAtTheEdges)
{
    FillHeights(10);
    MapHeight(0, 0) = 200;
    computeveg();
    EXPECT_EQ(VegAt(511, 511), 6);  // its block reaches (0, 0)
    EXPECT_EQ(VegAt(511, 0), 6);
    EXPECT_EQ(VegAt(0, 511), 6);
    EXPECT_EQ(VegAt(510, 510), 1);
}

TEST_F(GenVeg, ProgressLine)
{
    consoleSilent = false;
    testing::internal::CaptureStdout();
    computeveg();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Computing vegetation levels...\n");
}

}  // namespace
