/*
 * Pins the arithmetic under the height field: the random sequence, the offsets randinc makes from
 * it, and the squares midpoint fills with corner means plus offsets. Random state and map are
 * globals, so a test seeds, and sets corners where it needs them, before it calls the generator.
 * The order of draws counts: one draw more or less shifts the offsets that follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gen/generate.h"
#include "gen/random.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

class GenFractal : public CQuietGenerator {};

TEST_F(GenFractal, FirstDrawsOfKnownSeeds)
{
    struct Case {
        uint32_t seed;
        std::vector<int> draws;
    };
    // Each draw is the low 16 bits of the new state: seed 1 gives 1103515245 + 12345 = 1103527590,
    // whose low bits are 32422.
    const Case cases[] = {
        {1, {32422, 45287, 58516, 39741, 57138}},
        {0, {12345, 5758, 10207}},
    };
    for (const auto& c : cases) {
        seedrandom(c.seed);
        for (size_t i = 0; i < c.draws.size(); ++i)
            EXPECT_EQ(drawrandom(), c.draws[i]) << "seed " << c.seed << " draw " << i;
    }
}

TEST_F(GenFractal, SeedUsesTheFullState)
{
    seedrandom(4294967295u);  // state (2^32 - 1) * 1103515245 + 12345 modulo 2^32
    EXPECT_EQ(drawrandom(), 57804);
    EXPECT_EQ(randomstate, 3191464396u);
}

TEST_F(GenFractal, JumpAheadMatchesSingleDraws)
{
    // StateAfter reseeds the global generator and steps it draw by draw, while the jump takes the
    // seed as its argument. A jump of 0 must give the seed back.
    for (int n : {0, 1, 4, 17, 1000})
        for (uint32_t seed : {0u, 1u, 4294967295u})
            EXPECT_EQ(CRandomJump(n)(seed), StateAfter(seed, n)) << n << " draws from " << seed;
}

TEST_F(GenFractal, RandincRangeAndDraws)
{
    for (int d : {2, 3}) {
        seedrandom(7);
        EXPECT_EQ(randinc(d), 0);
        EXPECT_EQ(randomstate, 7u) << "d = " << d << " must not draw";
    }
    for (int d : {4, 8, 256}) {
        seedrandom(99);
        int low = 0, high = 0;
        for (int n = 0; n < 20000; ++n) {
            const int r = randinc(d);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        EXPECT_EQ(randomstate, StateAfter(99, 20000));
        // Both ends are reached because an offset is a draw modulo 4d + 1, less 2d: for d = 4, 0
        // to 16 becomes -8 to 8.
        EXPECT_EQ(low, -2 * d);
        EXPECT_EQ(high, 2 * d);
    }
    seedrandom(1);
    EXPECT_EQ(randinc(256), 32422 % 1025 - 512);
}

// The three offsets come from the first draws of seed 1: 32422 % 1025 - 512 = 135, then -325 and
// -421. With equal corners each mean is 505, giving 640, 180 and 84, in that order of drawing.
TEST_F(GenFractal, FirstSquareOfSeedOne)
{
    seedrandom(1);
    MapHeight(0, 0) = MapHeight(0, 256) = MapHeight(256, 0) = MapHeight(256, 256) = 505;
    midpoint(256);
    EXPECT_EQ(MapHeight(128, 0), 640);
    EXPECT_EQ(MapHeight(0, 128), 180);
    EXPECT_EQ(MapHeight(128, 128), 84);
}

TEST_F(GenFractal, LastSquareTakesItsCornersAcrossTheEdges)
{
    // Distinct corners: A (256,256), B (256,0), E (0,256), F (0,0).
    const int16_t a = 101, b = 202, e = 303, f = 404;
    MapHeight(256, 256) = a;
    MapHeight(256, 0) = b;
    MapHeight(0, 256) = e;
    MapHeight(0, 0) = f;
    seedrandom(5);
    for (int n = 0; n < 9; ++n)  // three squares come first
        drawrandom();
    // The tenth to twelfth draws are worked out ahead; seeding with 5 again below makes midpoint
    // meet the same ones.
    const int off1 = drawrandom() % 1025 - 512;
    const int off2 = drawrandom() % 1025 - 512;
    const int off3 = drawrandom() % 1025 - 512;
    seedrandom(5);
    midpoint(256);
    EXPECT_EQ(MapHeight(384, 256), (a + e) / 2 + off1);
    EXPECT_EQ(MapHeight(256, 384), (a + b) / 2 + off2);
    EXPECT_EQ(MapHeight(384, 384), (a + b + e + f) / 4 + off3);
}

TEST_F(GenFractal, MeansTruncateTowardZero)
{
    // d = 2 adds nothing, so only the means show: -3 / 2 is -1, -7 / 4 is -1.
    FillHeights(0);
    MapHeight(0, 0) = -3;
    MapHeight(0, 2) = 0;
    MapHeight(2, 0) = 0;
    MapHeight(2, 2) = -4;
    midpoint(2);
    EXPECT_EQ(MapHeight(1, 0), -1);  // (-3 + 0) / 2
    EXPECT_EQ(MapHeight(0, 1), -1);
    EXPECT_EQ(MapHeight(1, 1), -1);  // -7 / 4
}

TEST_F(GenFractal, DrawCountsOfThePasses)
{
    seedrandom(1234);
    generateheight();
    EXPECT_EQ(randomstate, StateAfter(1234, 65532));

    const uint32_t before = randomstate;
    midpoint(2);
    EXPECT_EQ(randomstate, before);
}

// A mean never leaves the range of its corners, so only offsets widen it, by at most 2d in a pass.
// From corners of 505, d = 256 down to 4 adds up to 2 * 508 = 1016 either way: -511 to 1521.
TEST_F(GenFractal, RawHeightsStayInTheirRange)
{
    for (uint32_t seed : {0u, 1u, 77u, 4294967295u}) {
        seedrandom(seed);
        generateheight();
        int low = 32767, high = -32768;
        for (int i = 0; i < MAP_CELLS; ++i) {
            // The map's cells are unsigned, so without the cast a height of -1 would read as
            // 65535.
            const int h = static_cast<int16_t>(map[i]);
            low = std::min(low, h);
            high = std::max(high, h);
        }
        EXPECT_GE(low, -511) << seed;
        EXPECT_LE(high, 1521) << seed;
    }
}

TEST_F(GenFractal, ProgressLinesOfTheHeightField)
{
    consoleSilent = false;
    testing::internal::CaptureStdout();
    seedrandom(1);
    generateheight();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Generating level 256...\nGenerating level 128...\nGenerating level 64...\n"
              "Generating level 32...\nGenerating level 16...\nGenerating level 8...\n"
              "Generating level 4...\nGenerating level 2...\n");
}

}  // namespace
