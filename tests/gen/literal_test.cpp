// The sweeps of the generator against their cell-by-cell definitions, on ground far
// rougher than any course: every shortcut the sweeps take must give the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "gen/light.h"
#include "gen/random.h"
#include "gen/vegetation.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

class GenLiteral : public CQuietGenerator {};

// Height maps of several kinds, from a private generator.
enum class Ground { Noise, Rough, Terraces, Ramps, Cliffs };

void MakeGround(Ground kind, uint32_t seed)
{
    uint32_t s = seed;
    // Drops the low eight bits, which repeat in short cycles in a generator modulo 2^32. The 24
    // bits left also fit an int32_t without turning negative.
    auto next = [&s] { s = s * 1664525u + 1013904223u; return s >> 8; };
    for (int r = 0; r < MAP_SIZE; ++r) {
        for (int c = 0; c < MAP_SIZE; ++c) {
            int32_t h = 0;
            switch (kind) {
            case Ground::Noise: h = static_cast<int32_t>(next() & 0xFFFF) - 32768; break;
            case Ground::Rough: h = static_cast<int32_t>(next() % 2048) - 512; break;
            case Ground::Terraces: h = ((r / 37 + c / 23) % 5) * 200 + static_cast<int32_t>(next() % 3); break;
            // The height depends on c - r alone, so it is level along a down-right diagonal and
            // falls by 60 from one start row to the next: 15660 for row 1, 15600 for row 2.
            case Ground::Ramps: h = ((c - r) & 511) * 60 - 15000; break;  // long falling diagonals
            case Ground::Cliffs: h = (next() % 97 == 0) ? 32767 : (next() % 300 == 0 ? -32768 : 0); break;
            }
            MapHeight(r, c) = static_cast<int16_t>(h);
        }
    }
}

const Ground GROUNDS[] = {Ground::Noise, Ground::Rough, Ground::Terraces, Ground::Ramps, Ground::Cliffs};

std::vector<uint8_t> Light()
{
    return std::vector<uint8_t>(light, light + MAP_CELLS);
}

TEST_F(GenLiteral, LightIsTheTruncatedQuotient)
{
    // Truncation toward zero gives level 4 for differences of -9 to 9 at reflection 10, and level
    // 3, not 2, for -19. A difference is at most 65535 in size, so -65536 and the two int limits
    // give level 4 on any ground.
    const int32_t reflections[] = {10, 1, 3, 7, 100, 8191, 8192, 40000, -1, -10, -65536, INT32_MAX, INT32_MIN};
    for (Ground g : GROUNDS) {
        MakeGround(g, 11);
        for (int32_t reflection : reflections) {
            LIGHTREFLECTION = reflection;
            computelight();
            for (int r = 0; r < MAP_SIZE; ++r)
                for (int c = 0; c < MAP_SIZE; ++c) {
                    const int32_t d = MapHeight(r + 1, c + 1) - MapHeight(r, c);
                    const int32_t level = std::clamp(d / reflection + 4, 0, 7);
                    ASSERT_EQ(LightAt(r, c), level) << "reflection " << reflection << " at " << r << "," << c;
                }
        }
    }
}

TEST_F(GenLiteral, ShadowIsTheDiagonalWalk)
{
    const int32_t darknesses[] = {1, 0, 3, 255, 256, -1, -300, INT32_MAX, INT32_MIN};
    uint32_t seed = 1;
    for (Ground g : GROUNDS) {
        for (int32_t darkness : darknesses) {
            MakeGround(g, ++seed);
            for (int i = 0; i < MAP_CELLS; ++i)
                light[i] = static_cast<uint8_t>(i * 7 + seed);  // every byte value
            // Must be copied before computeshadow runs, because that changes light in place.
            std::vector<uint8_t> expected = Light();
            // The line is not reset between diagonals. It sinks 15 per cell, and a cell level with
            // it is still in shadow. On Ramps it leaves the diagonal of row 1 at 15660, so the
            // next one, at height 15600, begins with four shadowed cells, where the line is 15645,
            // 15630, 15615 and 15600.
            int32_t line = 0;
            for (int r = 0; r < MAP_SIZE; ++r)
                for (int k = 0; k < MAP_SIZE; ++k) {
                    const int row = (r + k) % MAP_SIZE;
                    line -= 15;
                    if (MapHeight(row, k) > line) {
                        line = MapHeight(row, k);
                    } else {
                        uint8_t& l = expected[row * MAP_SIZE + k];
                        // Needs 64 bits, since a byte minus INT32_MIN reaches 2^31. A negative
                        // result becomes 0 and a large one keeps its low byte: 10 + 300 = 310 is
                        // stored as 54.
                        const int64_t v = int64_t{l} - darkness;
                        l = static_cast<uint8_t>(v < 0 ? 0 : v);
                    }
                }
            SHADOWDARKNESS = darkness;
            computeshadow();
            ASSERT_TRUE(Light() == expected) << "ground " << static_cast<int>(g) << ", darkness " << darkness;
        }
    }
}

TEST_F(GenLiteral, VegetationIsTheCellByCellRule)
{
    struct Tunables {
        int16_t base;
        std::array<int32_t, 8> limit, steeper;
    };
    // With base 32767 no cell can be higher, so the whole map is class 0 and nothing is drawn. In
    // the second set the limit of -5 makes even flat ground of class 4 steep.
    const Tunables sets[] = {
        {0, {0, 100, 100, 80, 70, 50, 70, 100}, {0, 6, 4, 5, 6, 6, 5, 6}},
        {300, {0, 1000, 0, 80, -5, 50, 70, INT32_MAX}, {0, 2, 300, -1, 6, 1, 5, 6}},
        {-32768, {0, 5, 5, 5, 5, 5, 5, 5}, {0, 7, 6, 5, 4, 3, 2, 1}},
        {32767, {0, 100, 100, 80, 70, 50, 70, 100}, {0, 6, 4, 5, 6, 6, 5, 6}},
    };
    uint32_t seed = 100;
    for (Ground g : GROUNDS) {
        for (const auto& t : sets) {
            MakeGround(g, ++seed);
            htab[0] = t.base;
            maxsteep = t.limit;
            steepveg = t.steeper;
            std::vector<uint8_t> expected(MAP_CELLS);
            seedrandom(seed);
            for (int i = 0; i < MAP_SIZE; ++i)
                for (int j = 0; j < MAP_SIZE; ++j) {
                    const int32_t h = getheight(i, j);
                    int32_t cls = 0;
                    if (h > htab[0]) {
                        // Only cells above the base draw a number, so the row-by-row order decides
                        // which cell gets which draw. Height 300 with a remainder of 40 gives 7 *
                        // 340 / 1024 + 1 = 3.
                        cls = std::clamp(7 * (h + drawrandom() % 85) / 1024 + 1, 1, 7);
                        const int32_t s = std::abs(getheight(i, j) - getheight(i + 1, j + 1)) +
                                          std::abs(getheight(i + 1, j) - getheight(i, j + 1));
                        if (s > maxsteep[cls])
                            cls = steepveg[cls];
                    }
                    expected[i * MAP_SIZE + j] = static_cast<uint8_t>(cls);
                }
            const uint32_t after = randomstate;
            // Starts computeveg from the same state as the loop above; the end states can then be
            // compared to catch a draw too many or too few.
            seedrandom(seed);
            computeveg();
            EXPECT_EQ(randomstate, after);
            ASSERT_TRUE(std::equal(veg.begin(), veg.end(), expected.begin()))
                << "ground " << static_cast<int>(g) << ", base " << t.base;
        }
    }
}

}  // namespace
