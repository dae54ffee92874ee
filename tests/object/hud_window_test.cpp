#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/object/hud_fixture.h"
#include "tests/object/player_shape.h"
#include "voxel/render.h"

namespace {

constexpr int RAMP = 128;  // the test shapes' shade ramp, 128 to 159
constexpr uint8_t SKY = 255;

bool IsObjectColour(uint8_t c) { return c >= RAMP && c < RAMP + 32; }

class HudWindow : public HudTest {
protected:
    std::vector<std::unique_ptr<TestLook>> looks;  // kept until the test ends; objects point at them

    TestLook* NewLook() { return looks.emplace_back(std::make_unique<TestLook>()).get(); }
    // An object showing a face-on rectangle that the new glider p (identity view) sees on
    // window pixels [left, right) x [bottom, top) at depth y.
    CObject* AddRectangleObject(const CPlayer& p, int left, int right, int bottom, int top, float y = 20.0f)
    {
        TestLook* shape = NewLook();
        shape->AddPolygon(AddRectangle(*shape, p, left, right, bottom, top, y), RAMP);
        CObject* o = new CObject;
        o->m_pCurLook = shape->Build();
        o->m_vPosition = p.m_vPosition;
        AddObject(o);
        return o;
    }
    // The lowest row of pixel column x that shows the sky.
    static int FirstSkyRow(int page, int x)
    {
        for (int row = 0; row < SCREEN_HEIGHT; ++row)
            if (Pixel(page, x, row) == SKY)
                return row;
        return -1;
    }
    static int ObjectPixels(int page, int fromX, int toX)
    {
        int n = 0;
        for (int x = fromX; x <= toX; ++x)
            for (int row = 0; row < SCREEN_HEIGHT; ++row)
                n += IsObjectColour(Pixel(page, x, row));
        return n;
    }
};

TEST_F(HudWindow, ObjectsFlagTheLandscapeColumnsTheyMayCover)
{
    struct Case {
        int scrWidth, scrPos;
        int left, right;     // the object's leftmost and rightmost window pixel
        int first, last;     // flagged window columns, inclusive; first > last: none
        bool drawn;
    };
    const Case cases[] = {
        {160, 0, -60, -1, 1, 0, false},    // wholly left of the window
        {160, 0, -60, -20, 1, 0, false},
        {160, 0, 330, 400, 1, 0, false},   // wholly right
        {160, 0, 41, 60, 20, 29, true},
        {160, 0, -50, 21, 0, 10, true},    // partly left: from column 0
        {160, 0, 300, 400, 150, 159, true},  // partly right: up to the last column
        {79, 81, 150, 200, 75, 78, true},  // never past (158 + 1) / 2 - 1
        {79, 0, 150, 200, 75, 78, true},
        {79, 0, -30, 3, 0, 1, true},
    };
    for (const Case& c : cases) {
        CPlayer* p = AddPlayer(c.scrWidth, c.scrPos);
        AddRectangleObject(*p, c.left, c.right, 140, 170);
        bZActive.fill(0);
        FillPage(1, 7);
        p->DrawWindow(1);
        for (int col = 0; col < 160; ++col)
            EXPECT_EQ(bZActive[col], col >= c.first && col <= c.last ? 1 : 0)
                << "column " << col << " of object " << c.left << ".." << c.right;
        const int x0 = p->m_nPixelPos, x1 = x0 + p->m_nPixelWidth - 1;
        const int inside = ObjectPixels(1, x0 + std::max(c.left, 0), x0 + std::min(c.right, p->m_nPixelWidth) - 1);
        EXPECT_EQ(ObjectPixels(1, 0, SCREEN_WIDTH - 1), inside) << "drawn outside its columns";
        EXPECT_EQ(inside > 0, c.drawn) << c.left << ".." << c.right;
        EXPECT_EQ(ObjectPixels(1, 0, x0 - 1) + ObjectPixels(1, x1 + 1, SCREEN_WIDTH - 1), 0);
        RemoveAllObject();
    }
}

TEST_F(HudWindow, BankTiltsTheHorizonByTwiceTheShift)
{
    struct Case {
        int scrWidth, scrPos;
        float roll;
        int shift;  // trunc(tan(roll) * half the pixel width)
    };
    const Case cases[] = {
        {160, 0, 0.0f, 0},
        {160, 0, 0.2f, 32},     // tan 0.2 * 160 = 32.43
        {160, 0, -0.25f, -40},  // -40.85
        {160, 0, 0.2617994f, 42},  // the bank limit, 15 degrees: rows 175 and 91
        {79, 81, 0.2f, 16},     // tan 0.2 * 79 = 16.01
        {79, 0, -0.2f, -16},
    };
    for (const Case& c : cases) {
        // A quarter unit above flat ground: far cells project onto the horizon row itself,
        // so the sky begins exactly there.
        CPlayer* p = AddPlayer(c.scrWidth, c.scrPos, GROUND_Z + 0.25f);
        p->m_nRoll = c.roll;
        p->SetOrientation();
        p->DrawWindow(0);
        const int first = p->m_nPixelPos, last = p->m_nPixelPos + p->m_nPixelWidth - 1;
        EXPECT_EQ(FirstSkyRow(0, first), 133 + c.shift) << c.roll;
        EXPECT_EQ(FirstSkyRow(0, first + 1), 133 + c.shift) << c.roll;
        EXPECT_EQ(FirstSkyRow(0, last), 133 - c.shift) << c.roll;
        EXPECT_EQ(FirstSkyRow(0, first) - FirstSkyRow(0, last), 2 * c.shift);
        RemoveAllObject();
    }
}

TEST_F(HudWindow, TwoObjectsOfOneShapeEachAtItsOwnPlace)
{
    CPlayer* p = AddPlayer();
    CObject* a = AddRectangleObject(*p, 100, 130, 150, 170);
    // The same look, 9 units to the right in the picture (view X grows to the left):
    // 9 / (20 / 277.13) = 124.7 pixels further right.
    CObject* b = new CObject;
    b->m_pCurLook = a->m_pCurLook;
    b->m_vPosition = a->m_vPosition - CVector(9.0f, 0, 0);
    AddObject(b);
    p->DrawWindow(2);
    EXPECT_EQ(a->IsVisible(), 1);
    EXPECT_EQ(b->IsVisible(), 1);
    EXPECT_TRUE(IsObjectColour(Pixel(2, 115, 160)));
    EXPECT_TRUE(IsObjectColour(Pixel(2, 240, 160)));
    EXPECT_EQ(Pixel(2, 180, 160), SKY);
    EXPECT_EQ(Pixel(2, 60, 160), SKY);
}

TEST_F(HudWindow, TwoWindowsLeaveTheGapBetweenThemUntouched)
{
    // As the flight loop places two gliders: slot 0 right half at +2.5, slot 1 left half.
    CPlayer* right = AddPlayer(79, 81, GROUND_Z + 3.0f, 2.5f);
    CPlayer* left = AddPlayer(79, 0, GROUND_Z + 3.0f, -2.5f);
    // A wide wall 20 units ahead of both (identity views: ahead is +Y, +X is left),
    // clockwise on the screen, reaching across both windows' inner edges.
    TestLook* wall = NewLook();
    const float z0 = GROUND_Z + 3.5f, z1 = GROUND_Z + 5.0f;
    wall->AddPolygon({wall->AddVertex(CVector(30, 20, z0)), wall->AddVertex(CVector(30, 20, z1)),
                      wall->AddVertex(CVector(-30, 20, z1)), wall->AddVertex(CVector(-30, 20, z0))},
                     RAMP);
    CObject* o = new CObject;
    o->m_pCurLook = wall->Build();
    AddObject(o);

    FillPage(3, 7);
    right->DrawWindow(3);
    left->DrawWindow(3);
    for (int x = 158; x <= 161; ++x)
        for (int row = 0; row < SCREEN_HEIGHT; ++row)
            ASSERT_EQ(Pixel(3, x, row), 7) << x << "," << row;
    // The wall shows up to each window's inner edge.
    const int wallRow = 133 + 20;
    EXPECT_TRUE(IsObjectColour(Pixel(3, 157, wallRow)));
    EXPECT_TRUE(IsObjectColour(Pixel(3, 162, wallRow)));
    // Each window has its own instruments.
    EXPECT_EQ(TextAt(3, 5, 10), "Time 0:0");
    EXPECT_EQ(TextAt(3, 162 + 5, 10), "Time 0:0");
    EXPECT_EQ(TextAt(3, 158 - 55, 10), "Done");
    EXPECT_EQ(TextAt(3, 162 + 158 - 55, 10), "Done");
}

}  // namespace
