/*
 * Checks a platform backend that answers from queued input instead of a real keyboard, clock,
 * joystick or screen. The fixture installs its own backend as the global platform, so free
 * functions such as SetVisiblePage, InitVga and ConsolePrintf reach it. Page flips are what move
 * key delivery on: a flip hands the bytes due at that frame to the installed handler. The tests
 * queue input, make the calls a game would make and compare the answers, including those given
 * once a queue has run out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/null_platform.h"
#include "platform/output.h"
#include "platform/scripted/scripted_platform.h"
#include "vga/vga.h"

namespace {

// What the flight's key handler received, by frame.
std::vector<std::pair<uint32_t, uint8_t>> received;
uint32_t frameNow = 0;
void Record(uint8_t b)
{
    received.emplace_back(frameNow, b);
}

class Scripted : public ::testing::Test {
protected:
    ScriptedPlatform p;
    void SetUp() override
    {
        received.clear();
        frameNow = 0;
        pPlatform = &p;
    }
    // The backend is a member and dies with the fixture, so the global is pointed elsewhere before
    // that.
    void TearDown() override { pPlatform = &nullPlatform; }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            // Counted before the flip, because the handler runs inside it and labels its bytes
            // with this number; the first flip is frame 1.
            ++frameNow;
            SetVisiblePage(static_cast<int>(frameNow));
        }
    }
};

using Bytes = std::vector<std::pair<uint32_t, uint8_t>>;

TEST_F(Scripted, KeyBytesArriveAtTheirFrameThenEscEndsTheFlight)
{
    p.QueueKeyBytes({0xE0, 0x48}, 2);
    p.QueueKeyBytes({0xE0, 0xC8}, 3);
    p.SetKeyInterrupt(Record);
    Frames(5);
    // Frame 4 finds the script done and sends Esc; so does every frame after it.
    EXPECT_EQ(received, (Bytes{{2, 0xE0}, {2, 0x48}, {3, 0xE0}, {3, 0xC8}, {4, 0x01}, {4, 0x81},
                               {5, 0x01}, {5, 0x81}}));
}

TEST_F(Scripted, BytesDueWithoutHandlerAreLostAndNextFrameIsTheDefault)
{
    p.QueueKeyBytes({0x1E});      // frame 1, no handler yet
    Frames(1);
    p.QueueKeyBytes({0x9E});      // frame 2
    // Nothing is due at frame 3, but no Esc fills the gap because a byte is still waiting for
    // frame 4.
    p.QueueKeyBytes({0x01}, 4);
    p.SetKeyInterrupt(Record);
    Frames(3);
    EXPECT_EQ(received, (Bytes{{2, 0x9E}, {4, 0x01}}));
    p.SetKeyInterrupt(nullptr);
    Frames(1);                    // no handler: no Esc either
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(Scripted, PagesShownAndModeAreRecorded)
{
    InitVga();
    EXPECT_TRUE(p.graphicsMode);
    SetVisiblePage(3);
    SetVisiblePage(5);
    CloseVga();
    EXPECT_FALSE(p.graphicsMode);
    // Page 5 comes out as 5 & 3 = 1; entering and leaving graphics mode add no entry.
    EXPECT_EQ(p.shownPages, (std::vector<int>{3, 1}));
}

TEST_F(Scripted, WaitsAnswerFromTheScriptThenActAsAClosedWindow)
{
    p.QueueScanCode(0x50);
    p.QueueScanCode(0x1C);
    p.QueueText("Al");
    EXPECT_EQ(p.WaitScanCode(), 0x50);
    EXPECT_EQ(p.WaitChar(), 'A');
    EXPECT_EQ(p.WaitScanCode(), 0x1C);
    EXPECT_FALSE(p.quitRequested);
    EXPECT_EQ(p.WaitScanCode(), 0x01);  // run out: Esc, and the window counts as closed
    EXPECT_TRUE(p.quitRequested);
    EXPECT_EQ(p.WaitChar(), 13);        // 'l' is never returned once closed
    EXPECT_EQ(p.PollScanCode(), 0x01);
}

TEST_F(Scripted, EmptyCharScriptGivesEnter)
{
    EXPECT_EQ(p.WaitChar(), 13);
    EXPECT_TRUE(p.quitRequested);
}

TEST_F(Scripted, PollsReturnNoKeyUntilTheyHaveBeenIdleTooLong)
{
    p.QueuePoll(-1);
    p.QueuePoll(0x15);
    EXPECT_EQ(p.PollScanCode(), -1);
    EXPECT_EQ(p.PollScanCode(), 0x15);
    int polls = 0;
    // The 10001st idle poll answers with something other than -1 and ends the loop.
    while (p.PollScanCode() == -1)
        ++polls;
    EXPECT_EQ(polls, 10000);
    EXPECT_TRUE(p.quitRequested);
}

TEST_F(Scripted, ClockRunsFromQueuedStampsOnAndSleepAdvancesIt)
{
    p.clock = 100;
    p.clockStep = 16;
    p.QueueStamp(0xFFFFFFF0u);
    EXPECT_EQ(p.ReadTimerStamp(), 0xFFFFFFF0u);
    EXPECT_EQ(p.ReadTimerStamp(), 0x00000000u);  // stepping on from the replayed stamp, wrapping
    EXPECT_EQ(p.ReadTimerStamp(), 16u);
    p.Sleep(1000);
    // The usual step from 16 gives 32, and the 1000 ms slept add 1193181 clock units.
    EXPECT_EQ(p.ReadTimerStamp(), 32u + 1193181u);
    EXPECT_EQ(p.sleptMilliseconds, 1000u);
}

TEST_F(Scripted, JoystickReadingsThenItsFields)
{
    uint16_t x = 0, y = 0;
    bool b = true;
    EXPECT_FALSE(p.ReadJoystick(0, x, y, b));
    p.QueueJoystick(true, 120, 250, true);
    p.joystickPresent = true;
    p.joystickX = 7;
    EXPECT_TRUE(p.ReadJoystick(0, x, y, b));
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 250);
    EXPECT_TRUE(b);
    // The queued reading is spent, so the fields answer: the x set above, with y and the button at
    // their defaults.
    EXPECT_TRUE(p.ReadJoystick(0, x, y, b));
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 32768);
    EXPECT_FALSE(b);
    EXPECT_FALSE(p.ReadJoystick(1, x, y, b));  // only the first stick exists
}

TEST_F(Scripted, ConsoleLinesShowOnTheTextScreen)
{
    ConsolePrintf("generating %d\n", 7);
    ConsolePrintf("done");
    EXPECT_EQ(p.TextRow(0).substr(0, 12), "generating 7");
    EXPECT_EQ(p.TextRow(1).substr(0, 5), "done ");
    EXPECT_EQ(p.TextRow(25), "");
    EXPECT_EQ(p.calls, 2u);  // each print let the backend keep its window alive
}

}  // namespace
