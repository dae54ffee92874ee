// The landscape at high detail against the original renderer: the same view, rows and
// heights scaled by the detail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/voxel/voxel_fixture.h"
#include "voxel/detail_render.h"
#include "voxel/detail_tables.h"
#include "voxel/render.h"

namespace {

constexpr uint16_t FLAT = PackCell(100, 5, 0);  // 6405: palette entry 69
constexpr long EYE = 8453;                      // two world units above it
constexpr uint8_t SKY = 255;
constexpr int16_t SKY_DEPTH = 0x7FFF;

class DetailLandscape : public LandscapeTest, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        SetDetail(1);
        bZActive.fill(0);
        bZActiveDetail.fill(0);
    }
    // The lowest row of pixel column x that shows the sky, PageHeight() if none does.
    static int FirstSkyRow(int page, int x)
    {
        int row = 0;
        while (row < PageHeight() && Pixel(page, x, row) != SKY)
            ++row;
        return row;
    }
    // A hilly map: ridges along both axes, so every ray meets rising and falling ground.
    static void FillHills()
    {
        for (int y = 0; y < MAP_SIZE; ++y)
            for (int x = 0; x < MAP_SIZE; ++x) {
                const int h = 100 + ((x * 7) % 23) * 3 + ((y * 5) % 17) * 4;
                map[y * MAP_SIZE + x] = PackCell(h, (x + y) % 8, (x / 3) % 8);
            }
    }
    // The view from the middle of the map at detail n (1: the original renderer).
    static void Draw(int n, long forward_ray, long h1, long h2)
    {
        if (n == 1) {
            DrawLandscape(64 * 256, 64 * 256 + 40, EYE, forward_ray, h1, h2, 0, 160, 0);
        } else {
            DrawDetailLandscape(64 * 256, 64 * 256 + 40, EYE, forward_ray * FINE_STEPS, n * h1, n * h2, 0,
                                PageWidth(), 0);
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Details, DetailLandscape, ::testing::Values(2, 4, 8));

TEST_P(DetailLandscape, RaysAreFinerOverTheSameFieldOfView)
{
    const int n = GetParam();
    SetDetail(n);
    const int columns = PageWidth();
    ASSERT_EQ(columns, 320 * n);
    for (int i = 1; i < columns; ++i)
        ASSERT_LT(fine_cortab[i - 1], fine_cortab[i]) << "columns " << i - 1 << " and " << i;
    // Original column c is pixel columns 2c and 2c + 1: the ray of the first of them
    // looks where the original's does, to an angle unit.
    for (int c = 0; c < 160; ++c)
        ASSERT_NEAR(fine_cortab[2 * n * c] / double{FINE_STEPS}, scr_cortab[c], 1.0) << "column " << c;
    // The same distance limit: as many cells along every original angle.
    for (int a = 0; a < ANGLE_UNITS; ++a)
        ASSERT_NEAR(fine_depth_tab[a * FINE_STEPS], depth_tab[a], 1) << "angle " << a;
}

TEST_P(DetailLandscape, FlatMapHorizonIsTheOriginalTimesN)
{
    const int n = GetParam();
    FillMap(FLAT);
    for (const long ray : {0L, 320L, 1000L}) {
        SetDetail(1);
        Draw(1, ray, 133, 133);
        int original[320];
        for (int x = 0; x < 320; ++x)
            original[x] = FirstSkyRow(0, x);
        SetDetail(n);
        Draw(n, ray, 133, 133);
        // Within one row of the original: its rows are truncated before they are scaled.
        for (int x = 0; x < PageWidth(); ++x)
            ASSERT_LT(std::abs(FirstSkyRow(0, x) - n * original[x / n]), n) << "ray " << ray << " column " << x;
        // The ground takes the flat map's colour from the bottom edge up.
        EXPECT_EQ(Pixel(0, PageWidth() / 2, 0), 64 + 5);
    }
}

TEST_P(DetailLandscape, BankedHorizonRunsFromH1ToH2)
{
    const int n = GetParam();
    FillMap(FLAT);
    SetDetail(1);
    Draw(1, 0, 160, 106);
    const int left = FirstSkyRow(0, 0), right = FirstSkyRow(0, 319);
    SetDetail(n);
    Draw(n, 0, 160, 106);
    EXPECT_LT(std::abs(FirstSkyRow(0, 0) - n * left), n);
    EXPECT_LT(std::abs(FirstSkyRow(0, PageWidth() - 1) - n * right), n);
}

TEST_P(DetailLandscape, SkyFillsEveryColumnAboveItsLastDrawnCell)
{
    const int n = GetParam();
    FillHills();
    SetDetail(n);
    bZActiveDetail.fill(1);
    for (const long ray : {0L, 640L, 1500L, 2300L}) {
        Draw(n, ray, 150, 116);
        for (int x = 0; x < PageWidth(); ++x) {
            const int sky = FirstSkyRow(0, x);
            for (int row = 0; row < PageHeight(); ++row) {
                const uint8_t c = Pixel(0, x, row);
                if (row < sky) {
                    ASSERT_TRUE(c >= 64 && c < 128) << "ray " << ray << " column " << x << " row " << row;
                    ASSERT_NE(Depth(x, row), SKY_DEPTH);
                } else {
                    ASSERT_EQ(c, SKY) << "ray " << ray << " column " << x << " row " << row;
                    ASSERT_EQ(Depth(x, row), SKY_DEPTH);
                }
            }
        }
    }
}

TEST_P(DetailLandscape, DepthOnlyInFlaggedColumnsAndAsTheOriginal)
{
    const int n = GetParam();
    FillMap(FLAT);
    SetDetail(1);
    bZActive[80] = 1;
    Draw(1, 0, 133, 133);
    int16_t original[200];
    for (int row = 0; row < 200; ++row)
        original[row] = Depth(160, row);

    SetDetail(n);
    constexpr int16_t MARK = -5;  // no depth the landscape records
    for (int x = 0; x < PageWidth(); ++x)
        for (int row = 0; row < PageHeight(); ++row)
            ZBufBottom(x)[-row] = MARK;
    const int middle = PageWidth() / 2;
    bZActiveDetail[middle] = 1;
    Draw(n, 0, 133, 133);
    for (int x : {0, middle - 1, middle + 1, PageWidth() - 1})
        for (int row = 0; row < PageHeight(); ++row)
            ASSERT_EQ(Depth(x, row), MARK) << "column " << x << " row " << row;
    // Rows N times higher hold the same ground, to a cell's depth (32 per world unit).
    for (int row = 0; row < 200; ++row) {
        const int16_t z = Depth(middle, n * row);
        ASSERT_NE(z, MARK);
        if (original[row] == SKY_DEPTH)
            ASSERT_EQ(z, SKY_DEPTH) << "row " << row;
        else
            ASSERT_NEAR(z, original[row], 32) << "row " << row;
    }
}

TEST_P(DetailLandscape, ARidgeShowsWithinTheViewDistanceOnly)
{
    const int n = GetParam();
    constexpr uint16_t RIDGE = PackCell(1000, 3, 0);  // palette entry 67, far above the eye
    const struct {
        int cellsAhead, viewDistance;
        bool seen;
    } cases[] = {
        {140, 150, true}, {160, 150, false},  // the original distance limit
        {250, 300, true}, {310, 300, false},  // further as the setting says
        {390, 400, true},
    };
    for (const auto& c : cases) {
        FillMap(FLAT);
        // Across the whole map, c.cellsAhead rows of cells ahead of the eye (ray 0 looks
        // toward smaller y; the map repeats beyond its edges).
        const int y = (256 - c.cellsAhead + MAP_SIZE) % MAP_SIZE;
        std::fill(map.begin() + y * MAP_SIZE, map.begin() + (y + 1) * MAP_SIZE, RIDGE);
        SetDetail(n, c.viewDistance);
        Draw(n, 0, 133, 133);
        const int middle = PageWidth() / 2;
        bool seen = false;
        for (int row = 0; row < PageHeight(); ++row)
            seen = seen || Pixel(0, middle, row) == 64 + 3;
        EXPECT_EQ(seen, c.seen) << c.cellsAhead << " cells ahead, view distance " << c.viewDistance;
    }
}

TEST(DetailSetting, ViewDistanceReachesFurtherOnlyAboveDetailOne)
{
    SetDetail(4, 300);
    EXPECT_EQ(ViewDistance(), 300);
    EXPECT_EQ(fine_depth_tab[0], 300);
    SetDetail(1, 300);
    EXPECT_EQ(ViewDistance(), 150);
    EXPECT_EQ(PageWidth(), 320);
    EXPECT_EQ(PageHeight(), 200);
    // The original pages and depth buffer are back.
    EXPECT_EQ(PagePixel(1, 3, 5), reinterpret_cast<uint8_t*>(&pages[1][1][5]) + 1);
    EXPECT_EQ(ZBufBottom(2), lightAndDepthStorage.data() + 2 * 200 + 199);
}

}  // namespace
