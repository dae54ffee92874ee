/*
 * Runs a joystick handler against a scripted platform and checks its calibration dialogue, the
 * centre and ranges it stores, and the control values it gives afterwards. A test fills the fake
 * with timed stick states, key presses and typed answers, then calls Install, which plays through
 * the script on the fake's clock. Control values depend on a completed Install, so the steering
 * tests calibrate first and then append further stick states at the current clock reading. The
 * fixture swaps the global pPlatform and consoleSilent for each test and puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "handler/jstick.h"
#include "platform/null_platform.h"
#include "tests/handler/fake_platform.h"
#include "platform/output.h"

namespace {

using handler_test::FakePlatform;
using handler_test::StickState;
using JStick = handler_test::TestHandler<CJStickHandler>;

struct Point {
    uint16_t x, y;
};

// One calibration round as a player does it, starting at t0 ms: centre, corner a with the
// button (4 s in), release (4.5 s), corner b with the button (7 s). The handler reads the
// centre 3 s after "release joystick"; rounds 9 s apart line up with repeated rounds.
void AddRound(std::vector<StickState>& stick, int t0, Point centre, Point a, Point b)
{
    // The fields are the time in ms, whether a stick is present, x, y and the button. A state
    // holds until a later one takes over, so the script lists changes, not samples.
    stick.push_back({t0, true, centre.x, centre.y, false});
    stick.push_back({t0 + 4000, true, a.x, a.y, true});
    // The release has to be in the script: the handler waits for the button to come up before it
    // looks for the second corner.
    stick.push_back({t0 + 4500, true, centre.x, centre.y, false});
    stick.push_back({t0 + 7000, true, b.x, b.y, true});
}

// After the last round, the stick goes back to a given position (button up).
void Then(std::vector<StickState>& stick, int at, Point p, bool button = false)
{
    stick.push_back({at, true, p.x, p.y, button});
}

// From this centre the corners lie 100 to the left and 130 to the right, 100 up and 200 down. The
// two sides of each axis differ, so ranges stored on the wrong side show up in the results.
constexpr Point CENTRE{120, 200};
constexpr Point UP_LEFT{20, 100};
constexpr Point DOWN_RIGHT{250, 400};

class JStickTest : public ::testing::Test {
protected:
    CPlatform* saved = nullptr;
    bool savedSilent = false;
    FakePlatform fake;
    // Built together with the fixture, before SetUp runs, so its constructor still sees the
    // previous platform.
    JStick stick{"  Joystick 1", 0, nullptr};

    void SetUp() override
    {
        saved = pPlatform;
        savedSilent = consoleSilent;
        pPlatform = &fake;
        // The tests compare captured stdout, so console output has to be on whatever the setting
        // was before.
        consoleSilent = false;
    }
    void TearDown() override
    {
        // Both globals outlive the fixture, while fake does not; a pointer left on it would dangle
        // in the next test.
        pPlatform = saved;
        consoleSilent = savedSilent;
    }
    // Runs Install and returns everything it printed.
    std::string Install()
    {
        // GoogleTest allows one stdout capture at a time, so this helper must not be called while
        // another capture is open.
        testing::internal::CaptureStdout();
        stick.Install();
        return testing::internal::GetCapturedStdout();
    }
    void Calibrate()
    {
        // The round ends at 7000 ms with the stick still at the second corner and the button down.
        // A test that needs another position must append it.
        AddRound(fake.stick, 0, CENTRE, UP_LEFT, DOWN_RIGHT);
        fake.chars = {'y'};
        Install();
        ASSERT_EQ(stick.m_bIsInstalled, 1);
    }
    void Expect(const char* what, float h, float p, float t)
    {
        // 9 lies outside the -1 to 1 range of a control, so an output that GetControl leaves
        // unwritten fails the comparison.
        float heading = 9, pitch = 9, thrust = 9;
        stick.GetControl(heading, pitch, thrust);
        EXPECT_FLOAT_EQ(heading, h) << what;
        EXPECT_FLOAT_EQ(pitch, p) << what;
        EXPECT_FLOAT_EQ(thrust, t) << what;
    }
    void ExpectNothing(const std::string& what)
    {
        Expect(what.c_str(), 0, 0, 0);
    }
};

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    // Searching on from at + 1 counts overlapping matches too: "aa" occurs twice in "aaa".
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(JStickTest, ConstructionLeavesItUncalibrated)
{
    CHandler next;
    JStick h("  Joystick 1", 0, &next);
    EXPECT_STREQ(h.m_sName, "  Joystick 1");
    EXPECT_EQ(h.m_nStick, 0);
    EXPECT_EQ(h.m_pLink, &next);
    EXPECT_EQ(h.m_bIsInstalled, 0);
}

TEST_F(JStickTest, CalibrationDialogueAndResult)
{
    AddRound(fake.stick, 0, CENTRE, UP_LEFT, DOWN_RIGHT);
    fake.chars = {'y'};
    const std::string out = Install();
    // The differences are corner minus centre: 250 - 120 = 130 and 20 - 120 = -100 for x, 400 -
    // 200 = 200 and 100 - 200 = -100 for y. The dialogue prints the negative side with its sign,
    // while the stored range is its size, 100.
    EXPECT_EQ(out,
              "---------------------- Joystick Calibration -----------------------\n\n"
              "release joystick\n"
              "move joystick up / left and press button\n"
              "move joystick down / right and press button\n"
              "pdx:130 ndx:-100\n"
              "pdy:200 ndy:-100\n"
              "Accept calibration? (y/n)\n");
    EXPECT_NE(fake.Screen().find("Accept calibration? (y/n)"), std::string::npos);
    EXPECT_EQ(stick.m_bIsInstalled, 1);
    EXPECT_EQ(stick.m_nZeroX, 120);
    EXPECT_EQ(stick.m_nZeroY, 200);
    EXPECT_EQ(stick.m_nPosRangeX, 130.0f);
    EXPECT_EQ(stick.m_nNegRangeX, 100.0f);
    EXPECT_EQ(stick.m_nPosRangeY, 200.0f);
    EXPECT_EQ(stick.m_nNegRangeY, 100.0f);
    EXPECT_EQ(fake.lastStickAsked, 0);
    EXPECT_LE(fake.maxSleepMs, 50) << "waits sleep in short steps";
    // The centre is read after 3 s, the second corner after the release and 1 s more.
    EXPECT_EQ(fake.clockMs, 7000);
}

TEST_F(JStickTest, EitherCornerOrderGivesTheSameRanges)
{
    // The sign of each difference decides which range it fills, not the order of the corners: +130
    // comes first here and -100 second, yet the result is the same.
    AddRound(fake.stick, 0, CENTRE, DOWN_RIGHT, UP_LEFT);
    fake.chars = {'Y'};
    const std::string out = Install();
    EXPECT_NE(out.find("pdx:130 ndx:-100\npdy:200 ndy:-100\n"), std::string::npos);
    EXPECT_EQ(stick.m_nPosRangeX, 130.0f);
    EXPECT_EQ(stick.m_nNegRangeX, 100.0f);
}

// Esc too: at the question it is an answer like any other.
TEST_F(JStickTest, AnyAnswerButYRepeatsFromRelease)
{
    AddRound(fake.stick, 0, {1000, 1000}, {0, 0}, {5000, 5000});
    // The first round ends at 7000, so the next centre is read 3 s later, at 10000: after this
    // round's start at 9000 and before its corner at 13000. The later rounds fit in the same way.
    AddRound(fake.stick, 9000, {2000, 2000}, {1000, 1000}, {9000, 9000});
    // Every rejected round has coordinates of its own, so a value carried over from one would
    // spoil the final centre of 120 and range of 130.
    AddRound(fake.stick, 18000, {1500, 1500}, {500, 500}, {7000, 7000});
    AddRound(fake.stick, 27000, CENTRE, UP_LEFT, DOWN_RIGHT);
    fake.chars = {'n', 13, 27, 'y'};
    const std::string out = Install();
    EXPECT_EQ(Count(out, "Joystick Calibration"), 1) << "the heading is not repeated";
    EXPECT_EQ(Count(out, "release joystick\n"), 4);
    EXPECT_EQ(Count(out, "Accept calibration? (y/n)\n"), 4);
    EXPECT_EQ(stick.m_bIsInstalled, 1);
    EXPECT_EQ(stick.m_nZeroX, 120);
    EXPECT_EQ(stick.m_nPosRangeX, 130.0f);
}

TEST_F(JStickTest, ButtonHeldAtTheFirstCornerIsNotTakenForTheSecond)
{
    // The button stays down for 2 s at the first corner. Taking it for the second press would read
    // the up-left corner twice and leave no positive range. With the release at 6000 and the 1 s
    // pause, the second corner at 8000 is still in time.
    fake.stick = {{0, true, CENTRE.x, CENTRE.y, false},
                  {4000, true, UP_LEFT.x, UP_LEFT.y, true},
                  {6000, true, CENTRE.x, CENTRE.y, false},
                  {8000, true, DOWN_RIGHT.x, DOWN_RIGHT.y, true}};
    fake.chars = {'y'};
    const std::string out = Install();
    EXPECT_NE(out.find("pdx:130 ndx:-100\n"), std::string::npos);
    EXPECT_EQ(fake.clockMs, 8000);
}

TEST_F(JStickTest, SecondInstallDoesNotCalibrateAgain)
{
    Calibrate();
    // Taken after calibration, so one stick read or sleep in the second Install is enough to fail
    // the test.
    const int reads = fake.stickReads, sleeps = fake.sleeps;
    EXPECT_EQ(Install(), "");
    EXPECT_EQ(fake.stickReads, reads);
    EXPECT_EQ(fake.sleeps, sleeps);
    EXPECT_EQ(stick.m_bIsInstalled, 1);
}

struct ControlCase {
    const char* what;
    uint16_t x, y;
    // With the button down, the y axis steers thrust instead of pitch, with the sign turned round;
    // x steers heading either way.
    bool button;
    float heading, pitch, thrust;
};

TEST_F(JStickTest, StickPositionGivesControlValues)
{
    Calibrate();
    // Offsets from the centre are divided by the range of their side: x 70 gives -50 / 100 = -0.5,
    // y 300 gives 100 / 200 = 0.5. x 300 gives 180 / 130, which is cut to 1. With the button, y
    // 150 gives -50 / 100, turned round to a thrust of 0.5.
    const ControlCase cases[] = {
        {"centre", 120, 200, false, 0, 0, 0},
        {"centre, button", 120, 200, true, 0, 0, 0},
        {"half left", 70, 200, false, -0.5f, 0, 0},
        {"full right", 250, 200, false, 1, 0, 0},
        {"beyond full right", 300, 200, false, 1, 0, 0},
        {"full left", 20, 200, false, -1, 0, 0},
        {"beyond full left", 0, 200, false, -1, 0, 0},
        {"pulled back half", 120, 300, false, 0, 0.5f, 0},
        {"pulled back fully", 120, 400, false, 0, 1, 0},
        {"pushed away half", 120, 150, false, 0, -0.5f, 0},
        {"pushed away beyond", 120, 0, false, 0, -1, 0},
        {"button, pushed away half", 120, 150, true, 0, 0, 0.5f},
        {"button, pushed away fully", 120, 100, true, 0, 0, 1},
        {"button, pulled back half", 120, 300, true, 0, 0, -0.5f},
        {"button, pulled back beyond", 120, 65535, true, 0, 0, -1},
        {"button, right and away", 250, 100, true, 1, 0, 1},
    };
    for (const ControlCase& c : cases) {
        // Stamped with the current clock reading, the state takes effect at once and replaces the
        // one from the case before.
        Then(fake.stick, fake.clockMs, {c.x, c.y}, c.button);
        Expect(c.what, c.heading, c.pitch, c.thrust);
    }
}

TEST_F(JStickTest, ButtonAndCoordinatesReadTheStick)
{
    Calibrate();
    Then(fake.stick, fake.clockMs, {77, 88}, true);
    long x = 0, y = 0;
    stick.GetJStickCoord(&x, &y);
    // The coordinates come back raw; the calibrated centre of 120, 200 is not subtracted.
    EXPECT_EQ(x, 77);
    EXPECT_EQ(y, 88);
    EXPECT_EQ(stick.IsJStickPressed(), 1);
    Then(fake.stick, fake.clockMs, {77, 88}, false);
    EXPECT_EQ(stick.IsJStickPressed(), 0);
}

TEST_F(JStickTest, OtherStickNumbersReadTheSecondStick)
{
    // Neither number reaches the platform unchanged when it is 3: both ask for stick 1, while
    // number 0 asks for stick 0.
    for (int n : {1, 3}) {
        JStick second("  Joystick 2", n, nullptr);
        long x, y;
        second.GetJStickCoord(&x, &y);
        EXPECT_EQ(fake.lastStickAsked, 1) << n;
    }
}

TEST_F(JStickTest, UncalibratedOrLostStickSteersNowhere)
{
    // A deflected stick with the button down would steer if it were read, so zeros here show that
    // the missing calibration blocks it.
    Then(fake.stick, 0, {0, 0}, true);
    ExpectNothing("never calibrated");
    Calibrate();
    // Position 0, 0 would mean full left and full pitch down if it were used; the absent flag has
    // to come first.
    fake.stick.push_back({fake.clockMs, false, 0, 0, false});
    ExpectNothing("stick unplugged after calibration");
}

// delta is the offset from the centre, and both ranges are sizes, not signed values.
struct MapCase {
    long delta;
    float negRange, posRange, expected;
};

TEST_F(JStickTest, MapJStickCoordScalesAndClamps)
{
    // The sign of delta picks the range, so -5 with ranges 0 and 10 uses the 0. A zero range gives
    // full deflection for any offset and 0 for none, and tiny ranges such as 0.0001 must clamp
    // instead of giving huge values.
    const MapCase cases[] = {
        {-50, 100, 130, -0.5f}, {130, 100, 130, 1}, {180, 100, 130, 1},
        {-100, 100, 130, -1},   {-500, 100, 130, -1}, {65, 100, 130, 0.5f},
        {0, 100, 130, 0},       {0, 0, 0, 0},         {5, 0, 0, 1},
        {-5, 0, 0, -1},         {-5, 0, 10, -1},      {5, 10, 0, 1},
        {0, 0, 10, 0},          {65535, 0.0001f, 0.0001f, 1},
        {-65535, 0.0001f, 0.0001f, -1},
    };
    for (const MapCase& c : cases) {
        const float v = stick.MapJStickCoord(c.delta, c.negRange, c.posRange);
        // Catches a division by a zero range, which would give infinity or, for 0 / 0, a NaN.
        EXPECT_TRUE(std::isfinite(v)) << c.delta;
        EXPECT_FLOAT_EQ(v, c.expected) << c.delta << " " << c.negRange << " " << c.posRange;
    }
}

TEST_F(JStickTest, StillStickGivesRangeZeroAndNoDeflectionGivesZero)
{
    AddRound(fake.stick, 0, CENTRE, CENTRE, CENTRE);
    fake.chars = {'y'};
    Install();
    ASSERT_EQ(stick.m_bIsInstalled, 1);
    EXPECT_EQ(stick.m_nPosRangeX, 0.0f);
    Then(fake.stick, fake.clockMs, CENTRE);
    Expect("centre", 0, 0, 0);
    // One step off the centre on axes whose ranges are all 0 already means full deflection.
    Then(fake.stick, fake.clockMs, {121, 199});
    Expect("slightly right and away", 1, -1, 0);
}

struct AbandonCase {
    const char* what;
    int escAtMs;      // Esc pressed at this clock reading; -1 none
    int closeAtMs;    // window closed at this clock reading; -1 none
    int answer;       // typed at the question
};

TEST_F(JStickTest, EscOrClosingTheWindowAbandonsAtEveryWait)
{
    // The times fall into the successive waits of one round: centre until 3000, first corner at
    // 4000, release at 4500, pause until 5500, second corner at 7000. The answer is 'y', so an Esc
    // that went unnoticed would end in an accepted calibration and fail the test.
    const AbandonCase cases[] = {
        {"Esc while releasing", 1000, -1, 'y'},
        {"Esc waiting for the first corner", 3500, -1, 'y'},
        {"Esc waiting for the button release", 4200, -1, 'y'},
        {"Esc in the pause before the second corner", 4800, -1, 'y'},
        {"Esc waiting for the second corner", 6000, -1, 'y'},
        {"window closed while releasing", -1, 2000, 'y'},
        {"window closed waiting for a corner", -1, 5000, 'y'},
    };
    for (const AbandonCase& c : cases) {
        // Each case needs its own clock and script starting at 0, and a handler that was never
        // calibrated. h is declared after fresh and so is destroyed before it.
        FakePlatform fresh;
        pPlatform = &fresh;
        JStick h("  Joystick 1", 0, nullptr);
        AddRound(fresh.stick, 0, CENTRE, UP_LEFT, DOWN_RIGHT);
        if (c.escAtMs >= 0)
            fresh.keys = {{c.escAtMs - 100, 0x1E}, {c.escAtMs, 1}};
        fresh.closeAtMs = c.closeAtMs;
        fresh.chars = {c.answer};
        testing::internal::CaptureStdout();
        h.Install();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("Calibration abandoned: joystick not calibrated\n"), std::string::npos)
            << c.what;
        EXPECT_EQ(h.m_bIsInstalled, 0) << c.what;
        EXPECT_LT(fresh.clockMs, 8000) << c.what;
        // Full deflection with the button down, so that a handler steering from a half-done
        // calibration would not give zeros.
        Then(fresh.stick, fresh.clockMs, DOWN_RIGHT, true);
        float heading = 9, pitch = 9, thrust = 9;
        h.GetControl(heading, pitch, thrust);
        EXPECT_EQ(heading, 0) << c.what;
        EXPECT_EQ(pitch, 0) << c.what;
        EXPECT_EQ(thrust, 0) << c.what;
    }
    // The last fresh is gone after the loop, so the pointer goes back to the fixture's fake.
    pPlatform = &fake;
}

TEST_F(JStickTest, AbandonedCalibrationRunsAgainNextFlight)
{
    AddRound(fake.stick, 0, CENTRE, UP_LEFT, DOWN_RIGHT);
    fake.keys = {{1000, 1}};
    Install();
    ASSERT_EQ(stick.m_bIsInstalled, 0);
    // The clock runs on from the Esc at about 1000, so the second Install reads the centre at
    // about 4000, between this round's start at 2000 and its corner at 6000.
    AddRound(fake.stick, 2000, CENTRE, UP_LEFT, DOWN_RIGHT);
    fake.chars = {'y'};
    const std::string out = Install();
    EXPECT_NE(out.find("Joystick Calibration"), std::string::npos);
    EXPECT_EQ(stick.m_bIsInstalled, 1);
    EXPECT_EQ(stick.m_nPosRangeX, 130.0f);
}

TEST_F(JStickTest, MissingStickSaysSoAndEscEndsTheWait)
{
    fake.stick = {{0, false, 0, 0, false}};
    fake.keys = {{60000, 1}};
    const std::string out = Install();
    EXPECT_EQ(Count(out, "No joystick found"), 1);
    EXPECT_NE(out.find("Calibration abandoned"), std::string::npos);
    EXPECT_NE(fake.Screen().find("No joystick found"), std::string::npos);
    EXPECT_EQ(stick.m_bIsInstalled, 0);
    // The wait for a stick has no time limit of its own within this minute; it lasts until the
    // Esc, and the message is still printed just once.
    EXPECT_EQ(fake.clockMs, 60000);
    EXPECT_FALSE(fake.quitRequested) << "ended by Esc, not by the fake's hang guard";
}

TEST_F(JStickTest, MissingStickThatAppearsIsCalibrated)
{
    fake.stick = {{0, false, 0, 0, false}};
    // The stick appears at 5000 and leaves the centre at 9000, so the handler must read the centre
    // in between for m_nZeroX to be 120.
    AddRound(fake.stick, 5000, CENTRE, UP_LEFT, DOWN_RIGHT);
    fake.chars = {'y'};
    const std::string out = Install();
    EXPECT_EQ(Count(out, "No joystick found"), 1);
    EXPECT_EQ(stick.m_bIsInstalled, 1);
    EXPECT_EQ(stick.m_nZeroX, 120);
    EXPECT_EQ(stick.m_nPosRangeX, 130.0f);
}

TEST_F(JStickTest, OnTheNullPlatformTheCalibrationIsAbandonedAtOnce)
{
    // Install has to return by itself here, with no script to supply a stick or an answer.
    // TearDown restores the pointer.
    pPlatform = &nullPlatform;
    const std::string out = Install();
    EXPECT_NE(out.find("Calibration abandoned"), std::string::npos);
    EXPECT_EQ(stick.m_bIsInstalled, 0);
    ExpectNothing("the null platform");
}

}  // namespace
