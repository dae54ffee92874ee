#include "tests/main/game_fixture.h"

#include "main/levels.h"
#include "object/player.h"
#include "handler/jstick.h"
#include "handler/kbdhandler.h"
#include "main/gameloop.h"
#include "vga/vga.h"
#include "voxel/map.h"

#include <tuple>

namespace game_test {
namespace {

const char* const TABLES_LINE = "----------------------- COMPUTING VISUALISATION-TABLES ------------------";
const char* const LANDSCAPE_LINE = "----------------------- CREATING LANDSCAPE ---------------------------";

TEST_F(GameRun, EscInTheMenuEndsAtOnce)
{
    platform.QueueScanCode(ESC);
    const std::string out = Run();
    EXPECT_EQ(out, "");
    EXPECT_EQ(levels, 3);
    EXPECT_TRUE(platform.shownPages.empty());
    // The cursor is shown again (lines 6 to 7) and the screen was cleared.
    EXPECT_EQ(platform.cursorStart, 6);
    EXPECT_EQ(platform.cursorEnd, 7);
    EXPECT_EQ(platform.TextRow(12), std::string(80, ' '));
}

TEST_F(GameRun, AFlightEndedWithEscRecordsNobody)
{
    platform.QueueScanCode(ENTER);   // fly FLAT
    Tap(ESC, 10);
    platform.QueueScanCode(SPACE);   // "Press any key"
    platform.QueueScanCode(ESC);
    const std::string out = Run();
    EXPECT_EQ(Count(out, TABLES_LINE), 1);
    EXPECT_EQ(Count(out, LANDSCAPE_LINE), 1);
    EXPECT_EQ(Count(out, "Generating level"), 8);
    EXPECT_FALSE(fs::exists("FLAT.HI"));
    EXPECT_EQ(finished[0], 0);
    EXPECT_FALSE(platform.graphicsMode);
    // Page 3 first, then each frame shows the page drawn in the frame before: 0, 1, 2, 3, 0...
    ASSERT_GE(platform.shownPages.size(), 6u);
    const int expected[] = {3, 0, 1, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(platform.shownPages[i], expected[i]);
    // The sky entry is forced whatever the course's colour file says.
    EXPECT_EQ(vgaPalette[255][0], 7);
    EXPECT_EQ(vgaPalette[255][1], 16);
    EXPECT_EQ(vgaPalette[255][2], 27);
    EXPECT_EQ(pGameWorld, nullptr);
    EXPECT_EQ(pAllGoals, nullptr);
}

TEST_F(GameRun, PassingAllGatesPutsTheTimeAndNameInTheHallOfFame)
{
    platform.QueueScanCode(ENTER);
    Hold(THRUST_UP, 2, 60);   // one second of thrust: 40 units a second, straight ahead
    Tap(ESC, 240);            // about four seconds in: both gates (20 and 40 ahead) passed
    platform.QueueText("ACE\r");
    platform.QueueScanCode(ESC);
    Run();
    ASSERT_EQ(finished[0], 1);
    EXPECT_GT(fintime[0], 1.0f);
    EXPECT_LT(fintime[0], 3.0f);
    const std::string hi = Slurp("FLAT.HI");
    char expected[64];
    snprintf(expected, sizeof expected, "%f\nACE\n", fintime[0]);
    EXPECT_EQ(hi, expected);
}

TEST_F(GameRun, ACourseWithoutGatesCountsEveryoneFinishedInNoTime)
{
    platform.QueueScanCode(DOWN);   // EMPTY
    platform.QueueScanCode(ENTER);
    Tap(ESC, 20);
    platform.QueueText("\r");       // an empty name is stored as an empty line
    platform.QueueScanCode(ESC);
    Run();
    EXPECT_EQ(finished[0], 1);
    EXPECT_EQ(fintime[0], 0.0f);
    EXPECT_EQ(Slurp("EMPTY.HI"), "0.000000\n\n");
}

TEST_F(GameRun, TablesOncePerRunAndTheLandscapeOncePerCourseChange)
{
    // FLAT, FLAT again, SECOND, FLAT: the landscape is made three times, the tables once.
    // Each flight ends at once (a finished script sends Esc). FLAT's hall of fame waits for
    // a key; SECOND has no gates, so its flier finished and types an (empty) name.
    for (uint8_t code : {ENTER, SPACE, ENTER, SPACE, DOWN, DOWN, ENTER, UP, UP, ENTER, SPACE, ESC})
        platform.QueueScanCode(code);
    platform.QueueText("\r");
    const std::string out = Run();
    EXPECT_EQ(Count(out, TABLES_LINE), 1);
    EXPECT_EQ(Count(out, LANDSCAPE_LINE), 3);
    EXPECT_EQ(std::string(oldlevelname), "FLAT");
}

TEST_F(GameRun, TwoPlayersFlySideBySideWithABlackGapBetweenTheWindows)
{
    platform.QueueScanCode(RIGHT);   // player mode
    platform.QueueScanCode(DOWN);    // player two
    platform.QueueScanCode(ENTER);   // NONE -> Keyboard 1
    platform.QueueScanCode(LEFT);    // back to the courses
    platform.QueueScanCode(ENTER);
    Tap(ESC, 6);
    platform.QueueScanCode(SPACE);
    platform.QueueScanCode(ESC);
    Run();
    ASSERT_EQ(pHandler[1], pHandler[0]);
    pHandler[1] = nullptr;
    std::vector<uint8_t> screen(SCREEN_WIDTH * SCREEN_HEIGHT);
    const int lastDrawn = platform.shownPages.back();  // drawn in the last frame before Esc
    ReadPageLinear((lastDrawn + 1) & 3, screen.data());
    int leftDrawn = 0, rightDrawn = 0;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 158; x <= 161; ++x)
            ASSERT_EQ(screen[y * SCREEN_WIDTH + x], 0) << "pixel " << x << "," << y;
        leftDrawn += screen[y * SCREEN_WIDTH + 10] != 0;
        rightDrawn += screen[y * SCREEN_WIDTH + 300] != 0;
    }
    EXPECT_EQ(leftDrawn, SCREEN_HEIGHT);
    EXPECT_EQ(rightDrawn, SCREEN_HEIGHT);
}

TEST_F(GameRun, OneAbandonedCalibrationCoversBothSlotsOnTheJoystick)
{
    // Keyboard 1 -> Keyboard 2 -> Joystick 1 for player one, NONE -> ... -> Joystick 1 for two.
    for (uint8_t code : {RIGHT, ENTER, ENTER, DOWN, ENTER, ENTER, ENTER, LEFT, ENTER})
        platform.QueueScanCode(code);
    platform.QueuePoll(ESC);         // no joystick: Esc abandons the calibration
    Tap(ESC, 6);
    platform.QueueScanCode(SPACE);
    platform.QueueScanCode(ESC);
    const std::string out = Run();
    ASSERT_EQ(pHandler[0], joyhandler);
    ASSERT_EQ(pHandler[1], joyhandler);
    EXPECT_EQ(Count(out, "Joystick Calibration"), 1);
    EXPECT_EQ(Count(out, "Calibration abandoned"), 1);
    EXPECT_FALSE(platform.quitRequested);  // the flight was flown, not closed
    EXPECT_FALSE(platform.shownPages.empty());
    pHandler[1] = nullptr;
    pHandler[0] = keyhandler;
}

}  // namespace
}  // namespace game_test

namespace game_test {
namespace {

struct Placement {
    bool slot0, slot1;
    // Expected world list from its head: shape, x, window columns, first column.
    std::vector<std::tuple<const char*, float, int, int>> players;
};

class GameLoopPlacement : public GameRun, public ::testing::WithParamInterface<Placement> {};

TEST_P(GameLoopPlacement, PlayersStartAsTheHandlerChoiceSays)
{
    const Placement& c = GetParam();
    InitializeGame();
    pHandler[0] = c.slot0 ? keyhandler : nullptr;
    pHandler[1] = c.slot1 ? keyhandler2 : nullptr;
    playlevelname = levfnames[0];
    playlevelrandom = levrandom[0];
    testing::internal::CaptureStdout();
    StartFlight();
    testing::internal::GetCapturedStdout();
    Tap(ESC, 3);
    GameLoop();
    const float h = static_cast<float>(GetMapHeight(0, 0) / 1024.0) + 10.0f;
    CObject* o = pGameWorld;
    for (const auto& [shape, x, width, pos] : c.players) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->m_bIsPlayer);
        auto* p = static_cast<CPlayer*>(o);
        EXPECT_STREQ(p->brep->m_sName, shape);
        EXPECT_FLOAT_EQ(p->m_vPosition.X, x);
        EXPECT_FLOAT_EQ(p->m_vPosition.Z, h);
        EXPECT_EQ(p->m_nScrWidth, width);
        EXPECT_EQ(p->m_nScrPos, pos);
        o = o->m_pLink;
    }
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->m_bIsPlayer);  // then the course's objects
    StopFlight();
    pHandler[1] = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Slots, GameLoopPlacement,
    ::testing::Values(
        // With two players slot 1 is added last, so it heads the list.
        Placement{true, true, {{"glider2", -2.5f, 79, 0}, {"glider1", 2.5f, 79, 81}}},
        Placement{true, false, {{"glider1", 0.0f, 160, 0}}},
        Placement{false, true, {{"glider2", 0.0f, 160, 0}}}),
    [](const ::testing::TestParamInfo<Placement>& info) {
        const Placement& p = info.param;
        return std::string(p.slot0 && p.slot1 ? "BothSlots" : p.slot0 ? "SlotZeroOnly" : "SlotOneOnly");
    });

}  // namespace
}  // namespace game_test
