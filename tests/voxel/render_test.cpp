/*
 * Checks DrawLandscape on flat maps with results known in advance, then against RefDrawLandscape
 * on random views. The renderer takes its input partly from globals, so map and bZActive are set
 * before each call, and the pages and depth buffer are read afterwards. The comparison covers the
 * whole page and depth buffer, not just the window, so writes outside it fail too.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/voxel/voxel_fixture.h"
#include "tests/voxel/reference.h"
#include "voxel/render.h"

namespace {

class Render : public LandscapeTest {
protected:
    void SetUp() override
    {
        // Ground pixels are 64 to 127 and sky is 255, so a 0 left in a page means nothing was
        // drawn there.
        for (auto& p : pages)
            for (auto& c : p)
                c.fill(0);
        lightAndDepthStorage.fill(0);
        bZActive.fill(0);
    }
};

TEST_F(Render, WorkedColumn)
{
    // The low six bits of 6405 are 5, which gives colour 69. The eye at 8453 is 2048 above the
    // ground.
    FillMap(6405);
    bZActive[80] = 1;
    DrawLandscape(64 * 10 + 5, 64 * 20 + 40, 8453, 0, 133, 133, 0, 160, 1);
    for (int x : {160, 161}) {
        for (int row = 0; row < 200; ++row) {
            // The farthest cell lies at 5377 + 149 * 2048 = 310529; -2048 * 512 / 310529 truncates
            // to -3, so the ground ends below row 133 - 3 = 130.
            EXPECT_EQ(Pixel(1, x, row), row < 130 ? 69 : 255) << row;
            if (row < 23 || row >= 130) {
                // 9473 >> 6 is 148. The next cell, at 11521, reaches row 42 with depth 180.
                EXPECT_EQ(Depth(x, row), row < 23 ? 148 : 0x7FFF) << row;
            } else if (row < 42) {
                EXPECT_EQ(Depth(x, row), 180) << row;
            }
        }
    }
    // Unflagged columns leave the depth buffer alone.
    EXPECT_EQ(Depth(158, 0), 0);
    EXPECT_EQ(Depth(162, 0), 0);
}

TEST_F(Render, EyeBelowTheGroundFillsEveryColumn)
{
    FillMap(6405);
    bZActive.fill(1);
    // The first cell met is already above the eye at 1000, so its row goes past 200 and it fills
    // the column alone.
    DrawLandscape(64 * 10 + 5, 64 * 20 + 40, 1000, 0, 133, 133, 0, 160, 0);
    for (int x = 0; x < 320; ++x)
        for (int row = 0; row < 200; ++row)
            ASSERT_EQ(Pixel(0, x, row), 69) << x << "," << row;
    // The near edge of that cell: 1281 to the first crossing plus one step of 2048.
    EXPECT_EQ(Depth(160, 0), 3329 >> 6);
    EXPECT_EQ(Depth(161, 199), 3329 >> 6);
}

TEST_F(Render, TwoWindowsLeaveTheGapBetweenThem)
{
    FillMap(6405);
    DrawLandscape(0, 0, 9000, 100, 120, 140, 0, 79, 2);
    DrawLandscape(5000, 7000, 9000, 2000, 140, 120, 81, 79, 2);
    for (int row = 0; row < 200; ++row) {
        // The windows cover columns 0 to 78 and 81 to 159. Columns 79 and 80 between them are
        // pixels 158 to 161.
        for (int x = 158; x <= 161; ++x)
            EXPECT_EQ(Pixel(2, x, row), 0) << x;
        EXPECT_NE(Pixel(2, 157, row), 0);
        EXPECT_NE(Pixel(2, 162, row), 0);
    }
}

TEST_F(Render, WindowsOutsideTheScreenDrawNothing)
{
    FillMap(6405);
    bZActive.fill(1);
    // A start left of the screen, an end one column too far, a width over 160, and widths of zero
    // and below. None may be clipped and drawn in part.
    const long windows[][2] = {{-1, 10}, {150, 11}, {0, 161}, {0, 0}, {5, -3}};
    for (const auto& w : windows)
        DrawLandscape(0, 0, 9000, 100, 133, 133, w[0], w[1], 0);
    for (const auto& p : pages)
        for (const auto& c : p)
            for (uint16_t word : c)
                ASSERT_EQ(word, 0);
    for (int16_t z : lightAndDepthStorage)
        ASSERT_EQ(z, 0);
    // A window of one column is drawn at the first horizon.
    DrawLandscape(64 * 10 + 5, 64 * 20 + 40, 8453, 0, 133, 50, 80, 1, 0);
    // The ground ends at the same row as in WorkedColumn, so the second horizon of 50 had no
    // effect.
    EXPECT_EQ(Pixel(0, 160, 129), 69);
    EXPECT_EQ(Pixel(0, 160, 130), 255);
}

// Maps that exercise the walk: a rough fractal, plain noise over all 16 bits, and
// terraces with walls a cell wide.
void MakeMap(int kind, std::mt19937& rng)
{
    switch (kind) {
    case 0: {
        std::vector<int> h(MAP_CELLS, 0);
        // Each pass shifts whole blocks of step by step cells by up to step either way, so large
        // blocks shape the land and small ones roughen it. The shifts add up to at most 511 in
        // either direction.
        for (int step = 256; step >= 1; step /= 2) {
            std::uniform_int_distribution<int> bump(-step, step);
            for (int r = 0; r < MAP_SIZE; r += step)
                for (int c = 0; c < MAP_SIZE; c += step) {
                    const int b = bump(rng);
                    for (int i = 0; i < step; ++i)
                        for (int j = 0; j < step; ++j)
                            h[(r + i) * MAP_SIZE + c + j] += b;
                }
        }
        std::uniform_int_distribution<int> shade(0, 63);
        // Sums plus 400 range from -111 to 911, so the clamp cuts off just the lowest ground and
        // leaves flat areas at 0.
        for (int i = 0; i < MAP_CELLS; ++i)
            map[i] = PackCell(std::clamp(h[i] + 400, 0, 1023), shade(rng), 0);
        break;
    }
    case 1: {
        std::uniform_int_distribution<int> any(0, 65535);
        for (auto& c : map)
            c = static_cast<uint16_t>(any(rng));
        break;
    }
    default:
        // Eight levels, 4000 apart, on blocks of 16 rows by 24 columns. The highest value is 28000
        // + 63, which fits the 16-bit cell.
        for (int r = 0; r < MAP_SIZE; ++r)
            for (int c = 0; c < MAP_SIZE; ++c)
                map[r * MAP_SIZE + c] = static_cast<uint16_t>(((r / 16 + c / 24) % 8) * 4000 + (r + c) % 64);
    }
}

TEST_F(Render, MatchesThePlainRendererByteForByte)
{
    std::mt19937 rng(12345);
    // The axes and their direct neighbours, where a ray stops crossing one direction or changes
    // the sign of a step. 2560 is a full turn and must act like 0.
    const long headings[] = {0, 1, 2, 639, 640, 641, 1279, 1280, 1281, 1919, 1920, 1921, 2558, 2559, 2560};
    // Heights reach below 0 and above 65535, so some eyes lie under all the ground and others over
    // all of it.
    std::uniform_int_distribution<long> coord(-200000, 200000), anyRay(0, 2560), row(0, 200),
        inside(0, 63), pick(0, 99), height(-20000, 90000);
    int views = 0, mixed = 0, buried = 0;
    for (int kind = 0; kind < 3; ++kind) {
        MakeMap(kind, rng);
        for (int v = 0; v < 120; ++v, ++views) {
            // Garbage everywhere first: what the renderer must not touch stays as it was.
            std::uniform_int_distribution<int> byte(0, 255);
            for (auto& p : pages)
                for (auto& c : p)
                    for (auto& w : c)
                        w = static_cast<uint16_t>(byte(rng) * 257 ^ byte(rng));
            for (auto& z : lightAndDepthStorage)
                z = static_cast<int16_t>(byte(rng) << 8 | byte(rng));

            long x = coord(rng), y = coord(rng);
            // The mask rounds down to a cell boundary, for negative x too; adding 63 gives the
            // last position before the next one.
            if (pick(rng) < 20)
                x = (x & ~63L) + (pick(rng) < 50 ? 0 : 63);  // on or next to a cell boundary
            const long ray = pick(rng) < 50 ? headings[pick(rng) % 15] : anyRay(rng);
            long h1 = row(rng), h2 = row(rng);
            if (pick(rng) < 30)
                h1 = h2 = 133;
            long pos = 0, width = 160;
            switch (pick(rng) % 4) {
            case 0: pos = 0, width = 79; break;
            case 1: pos = 81, width = 79; break;
            case 2:
                // Gives 2 to 158 columns. The lower limit matters because the reference divides by
                // width - 1.
                width = 2 + pick(rng) * 158 / 100;
                pos = std::uniform_int_distribution<long>(0, 160 - width)(rng);
                break;
            default: break;
            }
            const long eye = height(rng);
            for (auto& z : bZActive)
                z = 0;
            switch (pick(rng) % 4) {
            case 0: break;
            case 1: bZActive.fill(1); break;
            case 2:
                // Values from -50 to 49: a negative flag must switch depth on just like a positive
                // one.
                for (auto& z : bZActive)
                    z = pick(rng) < 30 ? static_cast<int32_t>(pick(rng)) - 50 : 0;
                break;
            default: {
                // A single run of up to 40 flagged columns, cut off at the window's right edge.
                const long a = pick(rng) % width, b = std::min<long>(width - 1, a + pick(rng) % 40);
                for (long i = a; i <= b; ++i)
                    bZActive[i] = 1;
            }
            }
            const long page = pick(rng) % 4;

            RefFrame expect;
            // Both copies must be taken before DrawLandscape changes the buffers. The reference
            // then draws over the same garbage, so pixels neither side touches compare equal.
            expect.pixels = PageInScreenOrder(static_cast<int>(page));
            expect.depth = DepthInScreenOrder();
            RefDrawLandscape(x, y, eye, ray, h1, h2, pos, width, bZActive, expect);
            DrawLandscape(x, y, eye, ray, h1, h2, pos, width, page);

            const auto pixels = PageInScreenOrder(static_cast<int>(page));
            const auto depth = DepthInScreenOrder();
            ASSERT_EQ(pixels, expect.pixels) << "map " << kind << " view " << v << ": eye " << x << ","
                                             << y << "," << eye << " ray " << ray << " horizon " << h1
                                             << "," << h2 << " window " << pos << "," << width;
            ASSERT_EQ(depth, expect.depth) << "map " << kind << " view " << v;

            // Keep the views honest: most show ground and sky, some have columns without sky.
            int sky = 0, ground = 0, fullColumns = 0;
            for (long c = pos; c < pos + width; ++c) {
                int columnSky = 0;
                // Any pixel other than 255 inside the window counts as ground.
                for (int r = 0; r < 200; ++r)
                    columnSky += pixels[r * 320 + 2 * c] == 255;
                sky += columnSky;
                ground += 200 - columnSky;
                fullColumns += columnSky == 0;
            }
            mixed += sky > 0 && ground > 0;
            // Counts views, not columns: one column without sky is enough.
            buried += fullColumns > 0;
        }
    }
    EXPECT_EQ(views, 360);
    // Guards the generator: if a change to it left nearly all views plain sky or plain ground, the
    // comparison would still pass but prove little.
    EXPECT_GT(mixed, 150);
    EXPECT_GT(buried, 30);
}

}  // namespace
