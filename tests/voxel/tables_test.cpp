/*
 * Pins the landscape lookup tables to known numbers. The fixture builds them once per suite for a
 * 160-column view and its tests just read them: single entries where rounding or a special case
 * shows, then loops for what holds over a whole table. The console test does without the fixture,
 * whose set-up would print before the capture starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "voxel/map.h"
#include "voxel/tables.h"

namespace {

class ViewTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitLandscapeGlobals(160); }
};

struct Entry {
    int index;
    long value;
};

TEST_F(ViewTables, ProjectionDistanceSpansSixtyDegrees)
{
    // Half the 160 columns over the tangent of 30 degrees: 80 / 0.57735 = 138.564.
    EXPECT_DOUBLE_EQ(d, 138.5640646055102);
    char line[64];
    snprintf(line, sizeof line, "%.13f", d);
    EXPECT_STREQ(line, "138.5640646055102");
}

TEST_F(ViewTables, ColumnAnglesRunFromLeftToRight)
{
    // Angles count 2560 to a turn and lose their fraction toward zero: column 79 lies atan(1 / d)
    // = 2.94 units left of the middle, hence -2.
    const Entry cases[] = {{0, -213}, {1, -211}, {79, -2}, {80, 0}, {81, 2}, {159, 211}};
    for (const auto& c : cases)
        EXPECT_EQ(scr_cortab[c.index], c.value) << "column " << c.index;
    for (int i = 0; i < 160; ++i) {
        EXPECT_EQ(scr_cortab[i] < 0, i < 80) << i;
        if (i > 0) {
            EXPECT_GE(scr_cortab[i], scr_cortab[i - 1]) << i;
        }
    }
}

TEST_F(ViewTables, FishEyeCorrectionRisesTowardTheEdges)
{
    // These follow from the whole-unit column angle: 2048 / cos(213 units) = 2363.7, cut to 2363,
    // where a full 30 degrees would give 2364.
    EXPECT_EQ(cf[0], 2363);
    EXPECT_EQ(cf[159], 2357);
    for (int i = 76; i <= 84; ++i)
        EXPECT_EQ(cf[i], 2048) << i;
    EXPECT_GT(cf[75], 2048);
    EXPECT_GT(cf[85], 2048);
}

TEST_F(ViewTables, RayLengthPerCell)
{
    // The entries match 2^22 / |sin(angle)|, cut: at 320, an eighth of a turn, 4194304 * 1.41421
    // gives 5931641. At 0 and 1280 the sine is zero, so the largest 32-bit value takes its place.
    const Entry cases[] = {{0, 0x7FFFFFFF}, {1280, 0x7FFFFFFF}, {1, 1708914904}, {1279, 1708914904},
                           {1281, 1708914904}, {320, 5931641}, {640, 4194304}, {1920, 4194304}};
    for (const auto& c : cases)
        EXPECT_EQ(dist_tab[c.index], c.value) << "angle " << c.index;
    for (int a = 0; a < 2560; ++a)
        EXPECT_GE(dist_tab[a], 4194304) << a;
}

TEST_F(ViewTables, CellsVisitedPerRay)
{
    const Entry cases[] = {{0, 150}, {1, 149}, {320, 212}, {640, 150}, {1280, 150}, {1920, 150}};
    for (const auto& c : cases)
        EXPECT_EQ(depth_tab[c.index], c.value) << "angle " << c.index;
    int lowest = 1000, highest = 0;
    for (int a = 0; a < 2560; ++a) {
        lowest = std::min<int>(lowest, depth_tab[a]);
        highest = std::max<int>(highest, depth_tab[a]);
    }
    EXPECT_EQ(lowest, 149);
    EXPECT_EQ(highest, 212);
}

TEST_F(ViewTables, DepthBufferColumnsLieInTheLightStorage)
{
    // Column x has its bottom row at word 200 * x + 199, so column 319 ends at 63999; higher rows
    // lie at lower addresses.
    const int16_t* words = reinterpret_cast<const int16_t*>(light);
    EXPECT_EQ(zBufTab[0], words + 199);
    EXPECT_EQ(zBufTab[1], words + 399);
    EXPECT_EQ(zBufTab[319], words + 63999);
    for (int x = 0; x < 320; ++x)
        EXPECT_EQ(zBufTab[x], ZBufBottom(x)) << x;
}

TEST(ViewTablesProgress, PrintsOneLinePerStep)
{
    testing::internal::CaptureStdout();
    InitLandscapeGlobals(160);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "Be patient ....\n"
              "Calculating screen correction table\n"
              "Calculating perspective correction table\n"
              "Calculating distance table\n"
              "Calculating depth table\n");
}

}  // namespace
