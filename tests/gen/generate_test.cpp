/*
 * Runs the whole generator, from a course file and a seed to packed map cells, and checks the cell
 * format, the progress lines and the finished maps. The map, the height table and the tunables are
 * globals that outlive a call to generate, so what ran earlier in a test can matter. Whole maps
 * are compared by MapHash, single cells by their height bits.
 */
#include <gtest/gtest.h>

#include <string>

#include "gen/generate.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

class GenGenerate : public CQuietGenerator {};

TEST_F(GenGenerate, PackedCells)
{
    struct Case {
        int16_t height;
        uint8_t light, veg;
        uint16_t cell;
    };
    // A cell is the height's low ten bits times 64, plus (light + 8 * veg) modulo 64. Light 3 and
    // veg 2 give 19. The two are added, not or-ed: 255 + 8 * 255 = 2295 leaves 55, and the carry
    // never reaches the height.
    const Case cases[] = {
        {1023, 7, 7, 65535}, {0, 0, 0, 0},       {1024, 0, 0, 0},     {-1, 0, 0, 1023 << 6},
        {5, 3, 2, 5 * 64 + 19}, {5, 9, 0, 5 * 64 + 9}, {5, 0, 8, 5 * 64}, {5, 255, 255, 5 * 64 + 63 - 8},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        map[k] = static_cast<uint16_t>(cases[k].height);
        light[k] = cases[k].light;
        veg[k] = cases[k].veg;
    }
    // Packs in place: the heights in map are replaced by the cells, so a second call would take
    // cells for heights.
    compressdata();
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(map[k], cases[k].cell) << "case " << k;
}

TEST_F(GenGenerate, ProgressLinesInOrder)
{
    consoleSilent = false;
    testing::internal::CaptureStdout();
    generate(GenData("identity.TRN").c_str(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Generating level 256...\nGenerating level 128...\nGenerating level 64...\n"
              "Generating level 32...\nGenerating level 16...\nGenerating level 8...\n"
              "Generating level 4...\nGenerating level 2...\n"
              "Computing light...\nTransforming heights...\n"
              "Computing vegetation levels...\nComputing shadow...\n");
}

TEST_F(GenGenerate, SameCourseSameMap)
{
    const std::string a = GenData("course.TRN"), b = GenData("identity.TRN");
    generate(a.c_str(), 2024);
    const uint64_t first = MapHash();
    generate(a.c_str(), 2024);
    EXPECT_EQ(MapHash(), first);
    generate(b.c_str(), 7);  // another course in between
    EXPECT_NE(MapHash(), first);
    // No reset in between: the seed and the file alone must bring the first map back, whatever the
    // other course left in the globals.
    generate(a.c_str(), 2024);
    EXPECT_EQ(MapHash(), first);
}

TEST_F(GenGenerate, KnownLandscapes)
{
    // Pinned maps: any change in draws, divisions or stores shows here.
    struct Case {
        const char* trn;
        uint32_t seed;
        uint64_t hash;
    };
    const Case cases[] = {
        {"identity.TRN", 1, 13712473970677418079ull},
        {"identity.TRN", 0, 2270856799890070138ull},
        {"course.TRN", 4294967295u, 9277888771799212403ull},
        {"unordered.TRN", 123456789, 2653684587367689544ull},
    };
    for (const auto& c : cases) {
        // Makes each case independent of its place in the list, since tunables could otherwise
        // carry over from the case before.
        ResetGenerator();
        generate(GenData(c.trn).c_str(), c.seed);
        EXPECT_EQ(MapHash(), c.hash) << c.trn << " seed " << c.seed;
    }
}

TEST_F(GenGenerate, SeedOneIdentityCells)
{
    // The identity table keeps the raw heights: the first square of seed 1 shows in the
    // packed cells' height bits.
    generate(GenData("identity.TRN").c_str(), 1);
    // The shift drops the six bits of light and vegetation. Cells are stored row by row, so row
    // 128, column 0 is at 128 * MAP_SIZE.
    EXPECT_EQ(map[0] >> 6, 505);
    EXPECT_EQ(map[128 * MAP_SIZE] >> 6, 640);
    EXPECT_EQ(map[128] >> 6, 180);
    EXPECT_EQ(map[128 * MAP_SIZE + 128] >> 6, 84);
}

TEST_F(GenGenerate, TunablesOfAShortFileComeFromThePreviousCourse)
{
    CScratchDir dir;
    const std::string full = GenData("course.TRN");
    const std::string shortFile = dir.Write("short.TRN", "12 2 0 90 110 80 60 50");
    generate(full.c_str(), 5);
    generate(shortFile.c_str(), 5);
    // The short file has no control point, so htab is 40 at 0 and 0 elsewhere; its
    // missing tunables are those course.TRN left.
    EXPECT_EQ(htab[0], 40);
    EXPECT_EQ(htab[500], 0);
    EXPECT_EQ(maxsteep[7], 100);
}

}  // namespace
