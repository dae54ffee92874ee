#include <gtest/gtest.h>

#include <string>

#include "tests/object/hud_fixture.h"
#include "timer/timer.h"

namespace {

using HudInstruments = HudTest;

TEST_F(HudInstruments, WithoutGatesDoneNoCompassAndTimeStaysZero)
{
    CPlayer* p = AddPlayer();
    ASSERT_EQ(p->goal, nullptr);
    for (int frame = 0; frame < 3; ++frame) {
        clock.Advance(1.25);
        MoveAllObject();
        p->DrawWindow(1);
        EXPECT_EQ(TextAt(1, 5, 10), "Time 0:0");
        EXPECT_EQ(TextAt(1, 320 - 55, 10), "Done");
        EXPECT_EQ(TextAt(1, 160 - 5, 10), "");
        EXPECT_TRUE(NoFontColour(1, 150, 170));
    }
    EXPECT_EQ(p->usedTime, 0.0f);
}

TEST_F(HudInstruments, TimeShowsWholeSecondsAndTheTenthCut)
{
    struct Case {
        float usedTime;
        const char* text;
    };
    const Case cases[] = {
        {9.99f, "Time 9:9"},
        {60.0f, "Time 60:0"},
        {75.46f, "Time 75:4"},
        {0.0f, "Time 0:0"},
        // 0.7f lies just below 0.7: in double precision its tenths are 6.99999988, cut to
        // 6; single precision would round that product up to 7.
        {0.7f, "Time 0:6"},
        {123.05f, "Time 123:0"},
    };
    CPlayer* p = AddPlayer();  // no gates: the window leaves usedTime as it is
    for (const Case& c : cases) {
        p->usedTime = c.usedTime;
        p->DrawWindow(2);
        EXPECT_EQ(TextAt(2, 5, 10), c.text) << c.usedTime;
    }
}

TEST_F(HudInstruments, GateTextNamesTheNextGateOrFinish)
{
    AddGate(7, 1, CVector(-2, -40, 14), CVector(2, -40, 8));
    AddGate(3, 0, CVector(-2, -20, 14), CVector(2, -20, 8));
    CPlayer* p = AddPlayer();
    p->DrawWindow(0);
    EXPECT_EQ(TextAt(0, 320 - 55, 10), "Gate: 3");
    p->FindNextGoal();
    p->DrawWindow(0);
    EXPECT_EQ(TextAt(0, 320 - 55, 10), "Finish");
}

TEST_F(HudInstruments, TimeRunsWhileAGateIsLeftAndFreezesAfterTheLast)
{
    // One gate 10 units ahead (heading 0 flies toward -Y), crossed at 30 units a second.
    AddGate(1, 0, CVector(-3, -10, GROUND_Z + 8), CVector(3, -10, GROUND_Z));
    CPlayer* p = AddPlayer();
    p->m_nWantedVel = 30.0f;
    float before = 0.0f;
    bool passed = false;
    for (int frame = 0; frame < 10 && !passed; ++frame) {
        before = p->usedTime;
        clock.Advance(0.1);
        MoveAllObject();
        p->DrawWindow(1);
        passed = p->goal == nullptr;
        if (!passed) {
            EXPECT_EQ(p->usedTime, ElapsedTime(p->m_nFirstFrame, p->m_nLastFrame));
            EXPECT_EQ(TextAt(1, 320 - 55, 10), "Gate: 1");
            EXPECT_NE(TextAt(1, 155, 10), "");
        }
    }
    ASSERT_TRUE(passed);
    EXPECT_GT(before, 0.0f);
    EXPECT_EQ(p->usedTime, before);  // the frame of the last gate does not count
    const std::string frozen = TextAt(1, 5, 10);
    for (int frame = 0; frame < 5; ++frame) {
        clock.Advance(0.5);
        MoveAllObject();
        p->DrawWindow(1);
        EXPECT_EQ(p->usedTime, before);
        EXPECT_EQ(TextAt(1, 5, 10), frozen);
        EXPECT_EQ(TextAt(1, 320 - 55, 10), "Done");
        EXPECT_TRUE(NoFontColour(1, 150, 170));
    }
}

TEST_F(HudInstruments, CompassSectors)
{
    struct Case {
        float x, y;  // the gate's first corner in view coordinates (x left, y ahead)
        uint8_t arrow;
    };
    const Case cases[] = {
        {0, 10, 200},      // straight ahead: up
        {0, -10, 204},     // straight behind: down
        {10, 0, 206},      // abeam on the side of positive x: left
        {-10, 0, 202},     // abeam on the other side: right
        {0, 0, 202},       // at the glider itself: right
        // Ahead, borders at |x| = 3y and |x| = y / 3, strict comparisons.
        {9, 3, 207}, {9.01f, 3, 206},
        {1, 3, 200}, {1.01f, 3, 207},
        {-1, 3, 201}, {-0.99f, 3, 200},
        {-9, 3, 202}, {-8.99f, 3, 201},
        // Behind, the same borders with y taken as -y.
        {9, -3, 205}, {9.01f, -3, 206},
        {1, -3, 204}, {1.01f, -3, 205},
        {-1, -3, 203}, {-0.99f, -3, 204},
        {-9, -3, 202}, {-8.99f, -3, 203},
    };
    for (const auto& [scrWidth, scrPos] : {std::pair{160, 0}, std::pair{79, 81}}) {
        CPlayer* p = AddPlayer(scrWidth, scrPos);
        const int at = p->m_nPixelPos + p->m_nPixelWidth / 2 - 5;
        for (const Case& c : cases) {
            // The new glider's view is the identity; the corner's height does not count.
            AddGate(1, 0, CVector(c.x, c.y, 50), CVector(c.x + 1, c.y, 40));
            p->goal = pAllGoals;
            FillPage(3, 0);
            p->DrawCompass(3);
            EXPECT_EQ(TextAt(3, at, 10), std::string(1, static_cast<char>(c.arrow)))
                << c.x << "," << c.y << " window at " << scrPos;
        }
        RemoveAllObject();
    }
}

TEST_F(HudInstruments, CompassFollowsTheGlidersView)
{
    // Heading 640 flies toward +X: a gate at +X is ahead, one at -Y lies to the left.
    AddGate(1, 0, CVector(20, 0, 50), CVector(21, 0, 40));
    CPlayer* p = AddPlayer();
    p->m_nHeading = 640.0f;
    p->SetOrientation();
    p->DrawCompass(0);
    EXPECT_EQ(TextAt(0, 155, 10), "\xC8");  // 200, up
    p->goal->m_vTopLeft = CVector(0, -20, 50);
    FillPage(0, 0);
    p->DrawCompass(0);
    EXPECT_EQ(TextAt(0, 155, 10), "\xCE");  // 206, left
}

TEST_F(HudInstruments, CrashedWindowIsColourZeroWithCrashed)
{
    struct Case {
        int scrWidth, scrPos;
    };
    for (const Case& c : {Case{160, 0}, Case{79, 0}, Case{79, 81}}) {
        AddGate(1, 0, CVector(-3, -10, GROUND_Z + 8), CVector(3, -10, GROUND_Z));
        CPlayer* p = AddPlayer(c.scrWidth, c.scrPos);
        clock.Advance(2.0);
        p->m_nLastFrame = clock.now;  // a flying window would now show 2 seconds
        p->usedTime = 12.5f;
        p->Crash();
        FillPage(2, 77);
        p->DrawWindow(2);
        const int x0 = p->m_nPixelPos, x1 = p->m_nPixelPos + p->m_nPixelWidth - 1;
        EXPECT_EQ(TextAt(2, x0 + p->m_nPixelWidth / 2 - 20, 70), "Crashed");
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            for (int row = 0; row < SCREEN_HEIGHT; ++row) {
                const uint8_t px = Pixel(2, x, row);
                const bool inWindow = x >= x0 && x <= x1;
                const uint8_t want = inWindow && IsFontColour(px) ? px : (inWindow ? 0 : 77);
                ASSERT_EQ(px, want) << x << "," << row;
            }
        EXPECT_EQ(p->usedTime, 12.5f);
        // Depth 0 went into every pixel of the window.
        EXPECT_EQ(ZBufBottom(x0)[-199], 0);
        EXPECT_EQ(ZBufBottom(x1)[0], 0);
        RemoveAllObject();
    }
}

}  // namespace
