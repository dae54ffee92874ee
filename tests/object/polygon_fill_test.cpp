// The polygon filler against a plain model of it: every outline edge's row at every
// column by one division, the last edge over a column winning, each span tested pixel by
// pixel. Random outlines of every kind (seen from behind, a row or less thin, with
// upright edges, reaching past the window and the page, crossing themselves, more points
// than the filler steps edge by edge) over a random depth buffer must leave the page and
// the depth buffer byte for byte alike, at details 1 and 2 and in every window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "object/outline.h"
#include "object/player.h"
#include "tests/object/player_fake_clock.h"
#include "tests/object/player_shape.h"
#include "vga/vga.h"
#include "voxel/detail_render.h"
#include "voxel/map.h"

namespace {

constexpr int PAGE = 1;

// What the filler is to draw for the polygon, its points' screen fields set.
void ModelFill(const CPlayer& player, const CVertex* verts, const CPolygon& poly)
{
    const int64_t width = std::min<int64_t>(player.m_nPixelWidth, MAX_PAGE_WIDTH);
    const int64_t rows = SCREEN_HEIGHT * player.m_nDetail;
    std::vector<int64_t> top(MAX_PAGE_WIDTH, INT32_MIN), bottom(MAX_PAGE_WIDTH, INT32_MAX);
    int64_t xmin = 10000, xmax = -10000;
    const int32_t n = poly.m_nVertNum;
    for (int32_t i = 0; i < n; ++i) {
        const CVertex& from = verts[poly.m_pVertTab[i == 0 ? n - 1 : i - 1]];
        const CVertex& to = verts[poly.m_pVertTab[i]];
        int64_t x1 = from.m_nScrX, y1 = from.m_nScrY, x2 = to.m_nScrX, y2 = to.m_nScrY;
        std::vector<int64_t>* table = &top;
        if (!(x2 > x1)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            table = &bottom;
        }
        for (int64_t k = std::max<int64_t>(x1, 0); k < x2 && k < width; ++k)
            (*table)[k] = y1 + ((k - x1) * (y2 - y1)) / (x2 - x1);
        xmin = std::min(xmin, x1);
        xmax = std::max(xmax, x2);
    }
    const int16_t z = static_cast<int16_t>(verts[poly.m_ndepth].m_nScrZ);
    const uint8_t c = static_cast<uint8_t>(poly.m_nColor);  // no shading: the view points are one point
    for (int64_t k = std::max<int64_t>(xmin, 0); k < std::min(xmax, width); ++k) {
        const int x = player.m_nPixelPos + static_cast<int>(k);
        const int64_t t = std::min(top[k], rows), b = std::max(bottom[k], int64_t{0});
        for (int64_t row = b; row < t && row < PageHeight(); ++row) {
            int16_t& entry = ZBufBottom(x)[-row];
            if (z <= entry) {
                *PagePixel(PAGE, x, static_cast<int>(row)) = c;
                entry = z;
            }
        }
    }
}

// Random outlines in window pixel coordinates of the player's window.
class Outlines {
public:
    Outlines(const CPlayer& player, uint32_t seed) : m_width(player.m_nPixelWidth), m_rows(SCREEN_HEIGHT * player.m_nDetail), m_random(seed) {}

    std::vector<std::pair<int32_t, int32_t>> Next()
    {
        std::vector<std::pair<int32_t, int32_t>> pts;
        const int kind = Int(0, 6) == 6 ? 1 : Int(0, 5);  // slivers twice as often: their rows round either way
        const int32_t cx = Int(-100, m_width + 100), cy = Int(-100, m_rows + 100);
        if (kind <= 1) {  // convex, either way round: a few points on an ellipse
            const int n = Int(3, 6);
            const double rx = Int(0, 250), ry = kind == 0 ? Int(0, 250) : Int(0, 30) / 10.0;  // kind 1: a sliver
            const double turn = Int(0, 1) ? 1 : -1, start = Int(0, 628) / 100.0;
            for (int i = 0; i < n; ++i) {
                const double a = start + turn * 6.2831853 * i / n;
                pts.emplace_back(cx + static_cast<int32_t>(rx * std::cos(a)), cy + static_cast<int32_t>(ry * std::sin(a)));
            }
        } else if (kind == 2) {  // any points, crossing themselves or not
            const int n = Int(3, 8);
            for (int i = 0; i < n; ++i)
                pts.emplace_back(cx + Int(-120, 120), cy + Int(-120, 120));
        } else if (kind == 3) {  // more points than stepped edge by edge
            const int n = Int(9, 14);
            for (int i = 0; i < n; ++i)
                pts.emplace_back(cx + Int(-80, 80), cy + Int(-80, 80));
        } else if (kind == 4) {  // upright edges and repeated points
            const int32_t w = Int(0, 40), h = Int(0, 40);
            pts = {{cx, cy}, {cx, cy + h}, {cx + w, cy + h}, {cx + w, cy + h}, {cx + w, cy}};
            if (Int(0, 1))
                std::reverse(pts.begin(), pts.end());
        } else {  // far past the window on either side, as a near object reaches
            const int32_t reach = 2000 * (m_rows / SCREEN_HEIGHT);
            for (int i = 0; i < 4; ++i)
                pts.emplace_back(Int(-reach, reach) + m_width / 2, Int(-reach, reach) + m_rows / 2);
        }
        return pts;
    }
    int32_t Int(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(m_random); }

private:
    int32_t m_width, m_rows;
    std::mt19937 m_random;
};

struct Window {
    int scrWidth, scrPos;
};

class PolygonFill : public ::testing::TestWithParam<int> {
protected:
    FixedHandler handler;

    void TearDown() override { SetDetail(1); }
};

TEST_P(PolygonFill, EveryOutlineIsFilledAsTheModelFillsIt)
{
    SetDetail(GetParam());
    const Window windows[] = {{160, 0}, {79, 0}, {79, 81}};
    uint32_t seed = 1;
    for (const Window& w : windows) {
        CPlayer player(&handler, nullptr, CVector(), w.scrWidth, w.scrPos);
        Outlines outlines(player, seed++);
        TestLook shape;
        for (int p = 0; p < 1500; ++p) {
            std::vector<int32_t> points;
            for (const auto& [x, y] : outlines.Next()) {
                points.push_back(shape.AddVertex(CVector()));
                shape.verts.back().m_nScrX = x;
                shape.verts.back().m_nScrY = y;
                shape.verts.back().m_nScrZ = static_cast<uint16_t>(outlines.Int(0, 65535));
            }
            shape.AddPolygon(points, outlines.Int(1, 254));
        }
        const CLook& look = *shape.Build();

        // A depth buffer of every value, the page noise.
        const size_t pageBytes = pageLayout.pageBytes;
        uint8_t* const page = PagePixel(PAGE, 0, 0);
        const size_t depthEntries = static_cast<size_t>(PageWidth()) * zBufRows;
        for (size_t i = 0; i < pageBytes; ++i)
            page[i] = static_cast<uint8_t>(outlines.Int(0, 255));
        for (size_t i = 0; i < depthEntries; ++i)
            zBufStorage[i] = static_cast<int16_t>(outlines.Int(-32768, 32767));
        const std::vector<uint8_t> startPage(page, page + pageBytes);
        const std::vector<int16_t> startDepth(zBufStorage, zBufStorage + depthEntries);

        player.FillPolygons(PAGE, look);
        const std::vector<uint8_t> filledPage(page, page + pageBytes);
        const std::vector<int16_t> filledDepth(zBufStorage, zBufStorage + depthEntries);

        std::memcpy(page, startPage.data(), pageBytes);
        std::memcpy(zBufStorage, startDepth.data(), depthEntries * sizeof(int16_t));
        for (int32_t p = 0; p < look.m_nPolyNum; ++p)
            ModelFill(player, look.m_pVertList, look.m_pPolyList[p]);

        const auto pixel = std::mismatch(filledPage.begin(), filledPage.end(), page).first - filledPage.begin();
        EXPECT_EQ(pixel, static_cast<ptrdiff_t>(pageBytes)) << "window at " << w.scrPos << ": page byte " << pixel;
        const auto depth = std::mismatch(filledDepth.begin(), filledDepth.end(), zBufStorage).first - filledDepth.begin();
        EXPECT_EQ(depth, static_cast<ptrdiff_t>(depthEntries)) << "window at " << w.scrPos << ": depth entry " << depth;
        EXPECT_NE(filledPage, startPage);  // the outlines did fill something
    }
}

INSTANTIATE_TEST_SUITE_P(Details, PolygonFill, ::testing::Values(1, 2));

// The columns the filler steps along are exactly those where the upper edge's line lies
// less than one row under the lower edge's, or above it: counted column by column.
TEST(OpenColumns, AreTheColumnsWhereTheLinesComeWithinARow)
{
    std::mt19937 random(7);
    auto in = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
    for (int i = 0; i < 20000; ++i) {
        const int32_t spread = i % 2 ? 40 : 4000;
        COutlineEdge up{in(-spread, spread), in(-spread, spread), 0, in(-spread, spread)};
        up.x2 = up.x1 + in(1, 300);
        COutlineEdge lo{up.x1 - in(0, 50), up.y1 + in(-3, 3), 0, in(-spread, spread)};
        lo.x2 = up.x2 + in(0, 50);
        const int32_t from = std::max(up.x1, lo.x1) + in(0, 5), to = std::min(up.x2, lo.x2) - in(0, 5);
        if (from >= to)
            continue;
        int32_t first, last;
        OpenColumns(up, lo, from, to, first, last);
        for (int32_t k = from; k < to; ++k) {
            // (yu1 + (k - xu1) du / dxu) - (yl1 + (k - xl1) dl / dxl) + 1 > 0, times dxu dxl.
            const int64_t dxu = up.x2 - up.x1, dxl = lo.x2 - lo.x1;
            const int64_t v = (int64_t{up.y1} - lo.y1 + 1) * dxu * dxl + int64_t{k - up.x1} * (up.y2 - up.y1) * dxl -
                              int64_t{k - lo.x1} * (lo.y2 - lo.y1) * dxu;
            ASSERT_EQ(v > 0, k >= first && k < last) << "case " << i << " column " << k;
        }
    }
}

}  // namespace
