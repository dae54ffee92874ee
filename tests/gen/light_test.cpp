#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gen/light.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

class GenLight : public CQuietGenerator {};

// The cells whose light differs from 'level'.
std::vector<std::pair<int, int>> CellsNotAt(uint8_t level)
{
    std::vector<std::pair<int, int>> cells;
    for (int r = 0; r < MAP_SIZE; ++r)
        for (int c = 0; c < MAP_SIZE; ++c)
            if (LightAt(r, c) != level)
                cells.emplace_back(r, c);
    return cells;
}

TEST_F(GenLight, FlatGroundIsLevelFour)
{
    FillHeights(321);
    computelight();
    EXPECT_TRUE(CellsNotAt(4).empty());
}

TEST_F(GenLight, SlopeTowardTheDiagonalNeighbour)
{
    struct Case {
        int32_t reflection;
        int rise;  // the neighbour one row and one column on, minus the cell
        int level;
    };
    const Case cases[] = {
        {10, 9, 4},   {10, 10, 5}, {10, 35, 7},  {10, 1000, 7}, {10, -9, 4},
        {10, -10, 3}, {10, -39, 1}, {10, -40, 0}, {10, -45, 0},  {1, 2, 6},
        {3, -7, 2},   {-10, 20, 2}, {-10, -35, 7}, {0, 2, 6},  // 0 is taken as 1
        {INT32_MAX, 32767, 4}, {INT32_MIN, -32768, 4}, {INT32_MIN, 0, 4},
    };
    for (const auto& c : cases) {
        FillHeights(0);
        LIGHTREFLECTION = c.reflection;
        MapHeight(201, 301) = static_cast<int16_t>(c.rise);
        computelight();
        EXPECT_EQ(LightAt(200, 300), c.level) << "reflection " << c.reflection << ", rise " << c.rise;
    }
}

TEST_F(GenLight, NeighbourWrapsAtTheEdges)
{
    const Cell cells[] = {{511, 511}, {511, 100}, {100, 511}};
    for (const auto& c : cells) {
        FillHeights(0);
        MapHeight(c.row + 1, c.col + 1) = 20;  // row or column 512 is 0
        computelight();
        EXPECT_EQ(LightAt(c.row, c.col), 6) << c.row << "," << c.col;
    }
}

TEST_F(GenLight, FlatGroundIsLitEverywhere)
{
    FillHeights(500);
    FillLight(4);
    computeshadow();
    EXPECT_TRUE(CellsNotAt(4).empty());
}

TEST_F(GenLight, ShadowBehindASpike)
{
    struct Case {
        const char* name;
        Cell spike;
        Cell firstShadow;  // the 20 cells from here along the walk are in shadow
    };
    const Case cases[] = {
        {"middle of the map", {100, 100}, {101, 101}},
        // The walk of start row 500 passes (511, 11), then (0, 12).
        {"across the bottom edge", {511, 11}, {0, 12}},
        // The shadow line goes on from the last cell of one diagonal to the next one's first.
        {"into the next diagonal", {511, 511}, {1, 0}},
    };
    for (const auto& c : cases) {
        FillHeights(0);
        FillLight(4);
        MapHeight(c.spike.row, c.spike.col) = 300;
        computeshadow();
        std::vector<std::pair<int, int>> expected;
        for (int n = 0; n < 20; ++n)
            expected.emplace_back((c.firstShadow.row + n) & 511, c.firstShadow.col + n);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(CellsNotAt(4), expected) << c.name;
        for (const auto& [r, col] : expected)
            EXPECT_EQ(LightAt(r, col), 3) << c.name;
    }
}

TEST_F(GenLight, ShadowDarkness)
{
    struct Case {
        int32_t darkness;
        uint8_t before, after;
    };
    const Case cases[] = {
        {1, 0, 0},  {1, 4, 3},   {3, 2, 0},  {100, 7, 0},   {0, 5, 5},
        {-2, 4, 6}, {INT32_MAX, 7, 0}, {INT32_MIN, 7, 7},  // 7 + 2^31 keeps its low byte
    };
    for (const auto& c : cases) {
        FillHeights(0);
        FillLight(c.before);
        SHADOWDARKNESS = c.darkness;
        MapHeight(100, 100) = 300;
        computeshadow();
        EXPECT_EQ(LightAt(101, 101), c.after) << "darkness " << c.darkness;
        EXPECT_EQ(LightAt(121, 121), c.before) << "darkness " << c.darkness;
    }
}

TEST_F(GenLight, ShadowOfATallSpikeCrossesManyDiagonals)
{
    // 32767 at the last cell of the first diagonal: the line stays above the flat ground
    // for 2184 steps, that is all of the next four diagonals and 136 cells of the fifth.
    FillHeights(0);
    FillLight(4);
    MapHeight(511, 511) = 32767;
    computeshadow();
    EXPECT_EQ(CellsNotAt(4).size(), 2184u);
    EXPECT_EQ(LightAt(1, 0), 3);
    EXPECT_EQ(LightAt(5 + 135, 135), 3);
    EXPECT_EQ(LightAt(5 + 136, 136), 4);
}

TEST_F(GenLight, ProgressLines)
{
    consoleSilent = false;
    testing::internal::CaptureStdout();
    computelight();
    computeshadow();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Computing light...\nComputing shadow...\n");
}

}  // namespace
