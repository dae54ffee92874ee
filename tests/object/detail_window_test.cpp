// The player's window at high detail against the original: objects projected to N times
// their places, the same depth rules against the landscape, the instruments N times larger,
// and objects seen as far as the view distance setting reaches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/object/hud_fixture.h"
#include "tests/object/player_shape.h"
#include "voxel/detail_render.h"
#include "voxel/map.h"
#include "voxel/render.h"

namespace {

constexpr int RAMP = 128;  // the test shapes' shade ramp, 128 to 159
constexpr uint8_t SKY = 255;

bool IsObjectColour(uint8_t c) { return c >= RAMP && c < RAMP + 32; }

class DetailWindow : public HudTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<std::unique_ptr<TestLook>> looks;

    void TearDown() override
    {
        HudTest::TearDown();
        SetDetail(1);
    }
    // Every pixel of the page at the current detail in colour c, over a depth buffer as
    // the landscape leaves it (never negative), whatever tests ran before.
    static void FillWholePage(int page, uint8_t c)
    {
        for (int x = 0; x < PageWidth(); ++x)
            for (int row = 0; row < PageHeight(); ++row) {
                *PagePixel(page, x, row) = c;
                ZBufBottom(x)[-row] = 0;
            }
    }
    // The page in screen order, rows from the bottom: [x][row].
    static std::vector<std::vector<uint8_t>> Snapshot(int page)
    {
        std::vector<std::vector<uint8_t>> s(PageWidth(), std::vector<uint8_t>(PageHeight()));
        for (int x = 0; x < PageWidth(); ++x)
            for (int row = 0; row < PageHeight(); ++row)
                s[x][row] = Pixel(page, x, row);
        return s;
    }
    // A wall in world coordinates (identity views: +X left, +Y ahead, Z up), clockwise on
    // the screen, from left to right at depth y and from z0 up to z1.
    CObject* AddWall(float xLeft, float xRight, float y, float z0, float z1)
    {
        TestLook* wall = looks.emplace_back(std::make_unique<TestLook>()).get();
        wall->AddPolygon({wall->AddVertex(CVector(xLeft, y, z0)), wall->AddVertex(CVector(xLeft, y, z1)),
                          wall->AddVertex(CVector(xRight, y, z1)), wall->AddVertex(CVector(xRight, y, z0))},
                         RAMP);
        CObject* o = new CObject;
        o->m_pCurLook = wall->Build();
        AddObject(o);
        return o;
    }
};

INSTANTIATE_TEST_SUITE_P(Details, DetailWindow, ::testing::Values(2, 4, 8));

TEST_P(DetailWindow, GateCornersLandNTimesFurtherOut)
{
    const int n = GetParam();
    struct Case {
        float x0, x1, y, z0, z1;
    };
    const Case cases[] = {{3, -3, 30, 8, 14}, {20, 12, 40, 5, 9}, {-5, -9, 15, 9, 12}, {1, -1, 149, 6, 7}};
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> original;
        for (const int detail : {1, n}) {
            SetDetail(detail);
            CPlayer* p = AddPlayer();
            CObject* gate = AddWall(c.x0, c.x1, c.y, c.z0, c.z1);
            int xmin = 0, xmax = 0;
            ASSERT_EQ(p->ObjectToScreen(gate, xmin, xmax), 1);
            const CLook& look = *gate->m_pCurLook;
            for (int i = 0; i < look.m_nVertNum; ++i) {
                const CVertex& v = look.m_pVertList[i];
                if (detail == 1) {
                    original.emplace_back(v.m_nScrX, v.m_nScrY);
                    continue;
                }
                EXPECT_LE(std::abs(v.m_nScrX - n * original[i].first), n) << "corner " << i << " depth " << c.y;
                EXPECT_LE(std::abs(v.m_nScrY - n * original[i].second), n) << "corner " << i << " depth " << c.y;
            }
            RemoveAllObject();
        }
    }
}

TEST_P(DetailWindow, NearerGroundHidesAnObjectAsInTheOriginal)
{
    const int n = GetParam();
    // A wall 20 units ahead from below the ground to above the horizon: the ground in
    // front of it covers its lower part, the sky never covers anything.
    int lowest[2] = {0, 0}, highest[2] = {0, 0};
    for (const int detail : {1, n}) {
        SetDetail(detail);
        CPlayer* p = AddPlayer();
        AddWall(4, -4, 20, GROUND_Z - 2, GROUND_Z + 5);
        FillWholePage(1, 0);
        p->DrawWindow(1);
        const int middle = PageWidth() / 2, i = detail == 1 ? 0 : 1;
        int row = 0;
        while (row < PageHeight() && !IsObjectColour(Pixel(1, middle, row)))
            ++row;
        lowest[i] = row;
        while (row < PageHeight() && IsObjectColour(Pixel(1, middle, row)))
            ++row;
        highest[i] = row;
        EXPECT_EQ(Pixel(1, middle, row), SKY);
        EXPECT_NE(Pixel(1, middle, lowest[i] - 1), SKY);
        RemoveAllObject();
    }
    EXPECT_GT(lowest[0], 0);  // the ground hides the wall's foot
    EXPECT_LT(std::abs(lowest[1] - n * lowest[0]), 2 * n);
    EXPECT_LT(std::abs(highest[1] - n * highest[0]), 2 * n);
}

TEST_P(DetailWindow, InstrumentsAreTheOriginalsScaledUp)
{
    const int n = GetParam();
    AddGate(1, 0, CVector(-3, -30, GROUND_Z + 8), CVector(3, -30, GROUND_Z));
    std::vector<std::vector<uint8_t>> original;
    for (const int detail : {1, n}) {
        SetDetail(detail);
        CPlayer* p = AddPlayer();
        p->goal = pAllGoals;
        FillWholePage(2, 0);
        p->DrawWindow(2);
        if (detail == 1) {
            original = Snapshot(2);
            ASSERT_EQ(TextAt(2, 5, 10), "Time 0:0");
            ASSERT_EQ(TextAt(2, 320 - 55, 10), "Gate: 1");
        }
        RemoveObject(p);
    }
    // Rows 10 to 19 of the original hold the three instruments: every font pixel there is
    // an N x N block of the same colour at N times its place, and nothing else is.
    for (int x = 0; x < 320 * n; ++x)
        for (int row = 10 * n; row < 20 * n; ++row) {
            const uint8_t was = original[x / n][row / n];
            const uint8_t now = Pixel(2, x, row);
            if (IsFontColour(was) || IsFontColour(now)) {
                ASSERT_EQ(now, was) << "column " << x << " row " << row;
            }
        }
}

TEST_P(DetailWindow, CrashedWindowIsTheOriginalScaledUp)
{
    const int n = GetParam();
    std::vector<std::vector<uint8_t>> original;
    for (const int detail : {1, n}) {
        SetDetail(detail);
        CPlayer* p = AddPlayer();
        p->crashed = 1;
        FillWholePage(0, 9);
        p->DrawWindow(0);
        if (detail == 1)
            original = Snapshot(0);
        RemoveObject(p);
    }
    for (int x = 0; x < PageWidth(); ++x)
        for (int row = 0; row < PageHeight(); ++row)
            ASSERT_EQ(Pixel(0, x, row), original[x / n][row / n]) << "column " << x << " row " << row;
}

TEST_P(DetailWindow, TwoWindowsLeaveTheScaledGapUntouched)
{
    const int n = GetParam();
    SetDetail(n);
    CPlayer* right = AddPlayer(79, 81, GROUND_Z + 3.0f, 2.5f);
    CPlayer* left = AddPlayer(79, 0, GROUND_Z + 3.0f, -2.5f);
    EXPECT_EQ(right->m_nPixelPos, 162 * n);
    EXPECT_EQ(left->m_nPixelWidth, 158 * n);
    AddWall(30, -30, 20, GROUND_Z + 3.5f, GROUND_Z + 5.0f);
    FillWholePage(3, 7);
    right->DrawWindow(3);
    left->DrawWindow(3);
    for (int x = 158 * n; x < 162 * n; ++x)
        for (int row = 0; row < PageHeight(); ++row)
            ASSERT_EQ(Pixel(3, x, row), 7) << x << "," << row;
    // Nothing else keeps the fill, and the wall reaches each window's inner edge.
    for (const int x : {0, 158 * n - 1, 162 * n, 320 * n - 1})
        for (int row = 0; row < PageHeight(); ++row)
            ASSERT_NE(Pixel(3, x, row), 7) << x << "," << row;
    const int wallRow = (133 + 20) * n;
    EXPECT_TRUE(IsObjectColour(Pixel(3, 158 * n - 1, wallRow)));
    EXPECT_TRUE(IsObjectColour(Pixel(3, 162 * n, wallRow)));
}

TEST_P(DetailWindow, ObjectsReachAsFarAsTheViewDistance)
{
    const int n = GetParam();
    const struct {
        int detail, viewDistance;
        float depth;
        int seen;
    } cases[] = {
        {1, 150, 149, 1}, {1, 150, 151, 0}, {1, 400, 151, 0},  // the original whatever is asked
        {n, 150, 149, 1}, {n, 150, 151, 0},                    // the default as the original
        {n, 300, 299, 1}, {n, 300, 301, 0}, {n, 400, 399, 1},  // further as the setting says
    };
    for (const auto& c : cases) {
        SetDetail(c.detail, c.viewDistance);
        CPlayer* p = AddPlayer();
        CObject* wall = AddWall(1, -1, c.depth, GROUND_Z + 2, GROUND_Z + 3);
        int xmin = 0, xmax = 0;
        EXPECT_EQ(p->ObjectToScreen(wall, xmin, xmax), c.seen)
            << "detail " << c.detail << ", view distance " << c.viewDistance << ", depth " << c.depth;
        RemoveAllObject();
    }
}

}  // namespace
