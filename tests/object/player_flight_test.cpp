#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "main/globals.h"
#include "object/player.h"
#include "tests/object/player_fake_clock.h"
#include "timer/timer.h"
#include "voxel/map.h"

namespace {

// Ground at one height everywhere, in world units.
void SetGround(float height)
{
    map.fill(static_cast<uint16_t>(height * 1024.0f));
}

bool Finite(const CVector& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

class PlayerFlight : public ::testing::Test {
protected:
    ScopedFakeClock clock;
    FixedHandler handler;

    void SetUp() override
    {
        SetGround(0.0f);
        editing = 0;
        clock.now = 1000;
    }
    void TearDown() override
    {
        SetGround(0.0f);
        editing = 0;
        RemoveAllObject();
    }
    // One step of the given length.
    void Step(CPlayer& p, double seconds)
    {
        clock.Advance(seconds);
        p.Move();
    }
    // The step length the glider sees for a step of these seconds.
    static float StepLength(double seconds) { return ElapsedTime(0, FakeClockPlatform::Stamps(seconds)); }
};

void AddGate(int number, int finish, const CVector& topLeft, const CVector& bottomRight)
{
    CGoal* g = new CGoal(number, finish);
    g->m_vTopLeft = topLeft;
    g->m_vBottomRight = bottomRight;
    g->m_pLink = pAllGoals;
    pAllGoals = g;
}

TEST(Tiefpass, MovesTheFractionOfTheWayAndReachesTheTargetAtTheDelay)
{
    struct Case {
        float vorher, nachher, delay, tim, expected;
    };
    const Case cases[] = {
        {0.0f, 10.0f, 0.5f, 0.0f, 0.0f},     // no time, no change
        {0.0f, 10.0f, 0.5f, 0.25f, 5.0f},    // half the delay, half the way
        {4.0f, -4.0f, 0.3f, 0.3f, -4.0f},    // exactly the delay reaches the target
        {4.0f, -4.0f, 0.3f, 7.0f, -4.0f},    // longer steps too
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(tiefpass(c.vorher, c.nachher, c.delay, c.tim), c.expected) << c.tim;
}

TEST_F(PlayerFlight, ConstructorSetsUpTheWindowAndStartsTheClock)
{
    struct Case {
        int scrWidth, scrPos, pixelWidth, pixelPos;
    };
    const Case cases[] = {{160, 0, 320, 0}, {79, 0, 158, 0}, {79, 81, 158, 162}};
    for (const Case& c : cases) {
        clock.now = 4242;
        CPlayer* p = new CPlayer(&handler, nullptr, CVector(1, 2, 3), c.scrWidth, c.scrPos);
        EXPECT_EQ(p->m_nPixelWidth, c.pixelWidth);
        EXPECT_EQ(p->m_nPixelPos, c.pixelPos);
        EXPECT_EQ(p->m_nScrHorizont, 133);
        EXPECT_EQ(p->m_nZp, static_cast<float>(160.0 / std::tan(std::numbers::pi / 6)));
        EXPECT_NEAR(p->m_nZp, 277.128f, 0.001f);
        EXPECT_EQ(p->m_nMinDist, 0.1f);
        EXPECT_EQ(p->m_nMaxDist, 150.0f);
        EXPECT_EQ(p->m_nMaxSideOff, 2000);
        EXPECT_EQ(p->m_bIsPlayer, 1);
        EXPECT_EQ(p->m_nFirstFrame, 4242u);
        EXPECT_EQ(p->m_nLastFrame, 4242u);
        EXPECT_EQ(p->m_vPosition.Z, 3.0f);
        EXPECT_EQ(p->m_mInvSystem.c2.Y, 1.0f);
        EXPECT_EQ(p->light.Len(), 0.0f);
        EXPECT_EQ(handler.m_bIsUsed, 1);
        delete p;  // through the base, as the world list does
        EXPECT_EQ(handler.m_bIsUsed, 0);
    }
}

TEST_F(PlayerFlight, ZeroControlsStayPut)
{
    CPlayer p(&handler, nullptr, CVector(10.5f, 20.25f, 30.0f), 160, 0);
    for (double s : {0.01, 0.2, 0.5, 1.0, 3.0}) {
        Step(p, s);
        EXPECT_EQ(p.m_vPosition.X, 10.5f);
        EXPECT_EQ(p.m_vPosition.Y, 20.25f);
        EXPECT_EQ(p.m_vPosition.Z, 30.0f);
        EXPECT_EQ(p.m_nWantedVel, 0.0f);
        EXPECT_EQ(p.m_nRotation, 0.0f);
        EXPECT_EQ(p.m_vVelocity.Z, 0.0f);
        EXPECT_EQ(p.m_nHeading, 0.0f);
        EXPECT_EQ(p.crashed, 0);
    }
}

TEST_F(PlayerFlight, ThrustChangesTheWantedSpeedByFortyPerSecondUpTo150)
{
    struct Case {
        float thrust;
        int quarterSeconds;
        float expected;
    };
    const Case cases[] = {
        {1.0f, 4, 40.0f},   {1.0f, 14, 140.0f}, {1.0f, 15, 150.0f},
        {1.0f, 24, 150.0f}, {-1.0f, 4, -40.0f}, {-1.0f, 30, -150.0f},
    };
    for (const Case& c : cases) {
        CPlayer p(&handler, nullptr, CVector(0, 0, 50), 160, 0);
        handler.thrust = c.thrust;
        for (int i = 0; i < c.quarterSeconds; ++i)
            Step(p, 0.25);
        if (std::fabs(c.expected) == 150.0f)
            EXPECT_EQ(p.m_nWantedVel, c.expected) << c.quarterSeconds;
        else
            EXPECT_NEAR(p.m_nWantedVel, c.expected, 0.001f) << c.quarterSeconds;
        // Forward speed follows the wanted speed at once: heading 0 flies toward -Y.
        EXPECT_NEAR(-p.m_vVelocity.Y, p.m_nWantedVel, 0.001f);
    }
}

TEST_F(PlayerFlight, TurnRateLagsHalfASecondClimbRateAndBankAThirdOfOne)
{
    enum Quantity { TurnRate, ClimbRate, Bank };
    struct Case {
        Quantity what;
        double step;
        float expected;
    };
    const float fullTurn = static_cast<float>(853.3333333333334);
    const float fullBank = static_cast<float>(0.2617993877991494);
    const Case cases[] = {
        {TurnRate, 0.5, fullTurn},   {TurnRate, 0.8, fullTurn},  {TurnRate, 0.25, fullTurn / 2},
        {ClimbRate, 0.3, 40.0f},     {ClimbRate, 0.45, 40.0f},   {ClimbRate, 0.15, 20.0f},
        {Bank, 0.3, fullBank},       {Bank, 0.6, fullBank},      {Bank, 0.15, fullBank / 2},
    };
    for (const Case& c : cases) {
        CPlayer p(&handler, nullptr, CVector(0, 0, 10), 160, 0);
        handler = FixedHandler();
        float got = 0.0f;
        if (c.what == TurnRate) {
            handler.heading = 1.0f;
            Step(p, c.step);
            got = p.m_nRotation;
        } else if (c.what == ClimbRate) {
            handler.pitch = 1.0f;
            Step(p, c.step);
            got = p.m_vVelocity.Z;
        } else {
            // Drifting toward +X at heading 0 (flying toward -Y): the side limit is used
            // fully to cancel the drift, and the glider banks the opposite way.
            p.m_vVelocity = CVector(1000, 0, 0);
            Step(p, c.step);
            got = p.m_nRoll;
        }
        if (c.step >= (c.what == TurnRate ? 0.5 : 0.3))
            EXPECT_EQ(got, c.expected) << c.what << " " << c.step;  // the target in one step
        else
            EXPECT_NEAR(got, c.expected, std::fabs(c.expected) * 1e-5f) << c.what << " " << c.step;
    }
}

TEST_F(PlayerFlight, HeadingWrapsOncePerStep)
{
    struct Case {
        float start, turn, expected;
    };
    const Case cases[] = {
        {2559.0f, 10.0f, 9.0f},
        {5.0f, -10.0f, 2555.0f},
        {-5.0f, 0.0f, 2555.0f},
        {2560.0f, 0.0f, 2560.0f},
        {0.0f, 0.0f, 0.0f},
    };
    const double step = 0.6;  // longer than the turn lag: the rate is the target at once
    for (const Case& c : cases) {
        CPlayer p(&handler, nullptr, CVector(0, 0, 10), 160, 0);
        p.m_nHeading = c.start;
        handler.heading = static_cast<float>(c.turn / StepLength(step) / 853.3333333333334);
        Step(p, step);
        if (c.turn == 0.0f)
            EXPECT_EQ(p.m_nHeading, c.expected) << c.start;
        else
            EXPECT_NEAR(p.m_nHeading, c.expected, 0.001f) << c.start;
    }
}

TEST_F(PlayerFlight, CeilingAtSeventy)
{
    struct Case {
        float startZ, pitch, expectedZ, expectedVz;
    };
    const Case cases[] = {
        {75.0f, 0.0f, 70.0f, 0.0f},  // put back with no vertical speed
        {69.0f, 1.0f, 70.0f, 0.0f},  // climbing through it
        {70.0f, 0.0f, 70.0f, 0.0f},  // exactly at it stays
        {60.0f, 0.0f, 60.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CPlayer p(&handler, nullptr, CVector(0, 0, c.startZ), 160, 0);
        handler.pitch = c.pitch;
        Step(p, 0.5);
        EXPECT_EQ(p.m_vPosition.Z, c.expectedZ) << c.startZ;
        EXPECT_EQ(p.m_vVelocity.Z, c.expectedVz) << c.startZ;
    }
}

TEST_F(PlayerFlight, GroundContactCrashesOrInTheEditorOnlyLifts)
{
    struct Case {
        int editing;
        float ground, startZ, pitch;
        float expectedZ;
        int expectedCrash;
    };
    const Case cases[] = {
        {0, 10.0f, 5.0f, 0.0f, 10.5f, 1},
        {0, 10.0f, 12.0f, -1.0f, 10.5f, 1},  // sinking at 40 / s into it
        {1, 10.0f, 5.0f, 0.0f, 10.5f, 0},
        {1, 10.0f, 12.0f, -1.0f, 10.5f, 0},
        {0, 10.0f, 10.0f, 0.0f, 10.0f, 0},   // level with the ground is no contact
        {0, 10.0f, 10.25f, 0.0f, 10.25f, 0},
    };
    for (const Case& c : cases) {
        editing = c.editing;
        SetGround(c.ground);
        CPlayer p(&handler, nullptr, CVector(3, 3, c.startZ), 160, 0);
        handler.pitch = c.pitch;
        Step(p, 0.5);
        EXPECT_EQ(p.m_vPosition.Z, c.expectedZ) << c.editing << " " << c.startZ;
        EXPECT_EQ(p.crashed, c.expectedCrash) << c.editing << " " << c.startZ;
        EXPECT_GE(p.m_vVelocity.Z, 0.0f);
        // The crash step still turns the view: the light now has a direction.
        EXPECT_GT(p.light.Len(), 0.9f);
        if (c.expectedCrash) {
            const uint32_t last = p.m_nLastFrame;
            const CVector at = p.m_vPosition;
            p.m_nWantedVel = 100.0f;
            Step(p, 0.5);
            EXPECT_EQ(p.m_nLastFrame, last);
            EXPECT_EQ(p.m_vPosition.X, at.X);
            EXPECT_EQ(p.m_vPosition.Y, at.Y);
            EXPECT_EQ(p.m_vPosition.Z, at.Z);
            p.Crash();
            EXPECT_EQ(p.crashed, 1);
        }
    }
}

TEST_F(PlayerFlight, FullTurnAtTopSpeedSkidsOutwardAtTheSideLimit)
{
    CPlayer p(&handler, nullptr, CVector(0, 0, 40), 160, 0);
    p.m_nWantedVel = 150.0f;
    p.m_vVelocity = CVector(0, -150, 0);
    p.m_nRotation = static_cast<float>(853.3333333333334);
    handler.heading = 1.0f;
    const float bankLimit = static_cast<float>(0.2617993877991494);
    float lastRoll = 0.0f;
    for (int i = 0; i < 40; ++i) {
        const double step = i == 39 ? 0.3 : 0.02;
        const CVector before = p.m_vVelocity;
        Step(p, step);
        const float a = static_cast<float>(p.m_nHeading * 0.002454369260617026);
        const CVector EB(std::sin(a), -std::cos(a), 0), EN(std::cos(a), std::sin(a), 0);
        const float nT = StepLength(step);
        // Forward exactly as wanted; sideways changed by the full limit, toward the turn.
        EXPECT_NEAR(p.m_vVelocity * EB, 150.0f, 0.01f);
        EXPECT_NEAR((p.m_vVelocity - before) * EN, 100.0f * nT, 0.01f);
        // What remains sideways points out of the turn.
        EXPECT_LT(p.m_vVelocity * EN, 0.0f);
        // Banking toward the limit of 15 degrees, with the opposite sign.
        EXPECT_LT(p.m_nRoll, lastRoll);
        EXPECT_GE(p.m_nRoll, -bankLimit);
        lastRoll = p.m_nRoll;
    }
    EXPECT_EQ(p.m_nRoll, -bankLimit);  // the long last step reaches the target exactly
}

TEST_F(PlayerFlight, StepOfNoLengthKeepsTheBankAndEverythingFinite)
{
    struct Case {
        CVector velocity;
        float wanted, rotation, heading, roll, turn, pitch, thrust;
    };
    const Case cases[] = {
        {CVector(0, 0, 0), 0, 0, 0, 0, 0, 0, 0},
        {CVector(30, -20, 5), 50, 100, 1000, 0.1f, 1, -1, 1},
        {CVector(-80, 0, 0), -150, -853, 2500, -0.2f, -1, 1, -1},
    };
    for (const Case& c : cases) {
        CPlayer p(&handler, nullptr, CVector(5, 5, 30), 160, 0);
        p.m_vVelocity = c.velocity;
        p.m_nWantedVel = c.wanted;
        p.m_nRotation = c.rotation;
        p.m_nHeading = c.heading;
        p.m_nRoll = c.roll;
        handler.heading = c.turn;
        handler.pitch = c.pitch;
        handler.thrust = c.thrust;
        p.Move();  // the clock has not moved
        EXPECT_EQ(p.m_nRoll, c.roll);
        EXPECT_EQ(p.m_nRotation, c.rotation);
        EXPECT_EQ(p.m_nHeading, c.heading);
        EXPECT_EQ(p.m_nWantedVel, c.wanted);
        EXPECT_EQ(p.m_vPosition.X, 5.0f);
        EXPECT_EQ(p.m_vPosition.Y, 5.0f);
        EXPECT_TRUE(Finite(p.m_vVelocity));
        EXPECT_TRUE(Finite(p.m_mSystem.c1) && Finite(p.m_mSystem.c2) && Finite(p.m_mSystem.c3));
        EXPECT_TRUE(Finite(p.m_mInvSystem.c1) && Finite(p.m_mInvSystem.c2) && Finite(p.m_mInvSystem.c3));
        EXPECT_TRUE(Finite(p.light));
        // The next real step starts from finite values.
        Step(p, 0.1);
        EXPECT_TRUE(std::isfinite(p.m_nRoll));
        EXPECT_TRUE(Finite(p.m_vPosition));
    }
}

TEST_F(PlayerFlight, OrientationIsTheHeadingTurnAfterTheBankAndItsInverse)
{
    CPlayer p(&handler, nullptr, CVector(0, 0, 30), 160, 0);
    p.m_nHeading = 640.0f;  // a quarter turn: flying toward +X
    p.m_vVelocity = CVector(0, 300, 0);  // drift to the right of the heading: banks
    Step(p, 0.1);
    ASSERT_NE(p.m_nRoll, 0.0f);
    const CVector forward = p.m_mSystem * CVector(0, 1, 0);
    EXPECT_NEAR(forward.X, std::sin(p.m_nHeading * 0.002454369260617026), 1e-5);
    EXPECT_NEAR(forward.Y, -std::cos(p.m_nHeading * 0.002454369260617026), 1e-5);
    EXPECT_NEAR(forward.Z, 0.0f, 1e-6);
    const CVector up = p.m_mSystem * CVector(0, 0, 1);
    EXPECT_NEAR(up.Z, std::cos(p.m_nRoll), 1e-5);
    const CVector axes[] = {CVector(1, 0, 0), CVector(0, 1, 0), CVector(0, 0, 1)};
    for (const CVector& v : axes) {
        const CVector back = p.m_mInvSystem * (p.m_mSystem * v);
        EXPECT_NEAR(back.X, v.X, 1e-6);
        EXPECT_NEAR(back.Y, v.Y, 1e-6);
        EXPECT_NEAR(back.Z, v.Z, 1e-6);
    }
    const CVector expectedLight = p.m_mInvSystem * CVector(0.3f, 0.3f, -0.9f);
    EXPECT_EQ(p.light.X, expectedLight.X);
    EXPECT_EQ(p.light.Z, expectedLight.Z);
}

class PlayerGates : public PlayerFlight {
protected:
    // A gate across the path of a glider flying toward -Y: the line y = gateY from
    // x = -1 to 1, from height 0 to 10.
    static void AddGateAt(int number, int finish, float gateY)
    {
        AddGate(number, finish, CVector(-1, gateY, 10), CVector(1, gateY, 0));
    }
    // A glider at (0, 0, 5) flying 10 units per second toward -Y.
    CPlayer* NewFlyingPlayer()
    {
        CPlayer* p = new CPlayer(&handler, nullptr, CVector(0, 0, 5), 160, 0);
        AddObject(p);
        p->m_nWantedVel = 10.0f;
        p->m_vVelocity = CVector(0, -10, 0);
        return p;
    }
};

TEST_F(PlayerGates, NoGatesMeansNoGoalFromTheStart)
{
    CPlayer p(&handler, nullptr, CVector(0, 0, 5), 160, 0);
    EXPECT_EQ(p.goal, nullptr);
}

TEST_F(PlayerGates, PassingAGateMovesOnToTheNextOnePerStep)
{
    AddGateAt(2, 0, -1.5f);
    AddGateAt(1, 0, -1.0f);
    CPlayer* p = NewFlyingPlayer();
    ASSERT_NE(p->goal, nullptr);
    EXPECT_EQ(p->goal->number, 1);
    Step(*p, 0.05);  // to y = -0.5: short of the first gate
    EXPECT_EQ(p->goal->number, 1);
    Step(*p, 0.2);   // to y = -2.5: through both, but one gate per step
    ASSERT_NE(p->goal, nullptr);
    EXPECT_EQ(p->goal->number, 2);
    Step(*p, 0.05);  // already beyond the second gate: it is not passed again
    EXPECT_EQ(p->goal->number, 2);
}

TEST_F(PlayerGates, CrashAndFinishTogetherCountBoth)
{
    struct Case {
        bool crashInPassingStep;
    };
    for (const Case c : {Case{true}, Case{false}}) {
        AddGateAt(1, 1, -1.0f);
        CPlayer* p = NewFlyingPlayer();
        ASSERT_NE(p->goal, nullptr);
        if (c.crashInPassingStep)
            SetGround(6.0f);
        Step(*p, 0.2);  // to y = -2, through the finish gate
        EXPECT_EQ(p->goal, nullptr);
        EXPECT_EQ(p->crashed, c.crashInPassingStep ? 1 : 0);
        SetGround(6.0f);
        Step(*p, 0.2);
        EXPECT_EQ(p->goal, nullptr);
        EXPECT_EQ(p->crashed, 1);
        SetGround(0.0f);
        RemoveAllObject();
    }
}

}  // namespace
