/*
 * Plays recordings back through ScriptedPlatform and compares what the game would see with what
 * was recorded. Waits, polls and timer stamps take their answers in recorded order, while key
 * bytes and page hashes belong to numbered frames and come due as pages are shown. The Replay
 * fixture makes its platform the global one for the length of a test, and Record() stands in for
 * the game's key interrupt.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/null_platform.h"
#include "platform/recording.h"
#include "platform/scripted/scripted_platform.h"
#include "vga/vga.h"

namespace {

// Global because Record() has no object to keep the bytes in; SetUp() empties it so that no test
// sees another's keys.
std::vector<uint8_t> received;
void Record(uint8_t b)
{
    received.push_back(b);
}

std::string TempPath(const char* name)
{
    return ::testing::TempDir() + name;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

class Replay : public ::testing::Test {
protected:
    ScriptedPlatform p;
    std::string error;
    void SetUp() override
    {
        received.clear();
        pPlatform = &p;
    }
    // p is destroyed with the fixture, so the global pointer must not go on pointing to it.
    void TearDown() override { pPlatform = &nullPlatform; }
};

// A short session as the recorder writes it, played back call for call.
TEST_F(Replay, RecordedAnswersComeBackInOrder)
{
    // Page 1 has to stay like this until playback: frame 1's hash is taken from it below and must
    // still match then.
    for (auto& c : pages[1])
        c.fill(0x0404);
    const std::string path = TempPath("session.rec");
    {
        CRecorder r;
        std::string problem;
        ASSERT_TRUE(r.Open(path, problem)) << problem;
        r.ScanCode(0x1C);                 // menu: Enter
        // Above 2147483647, the largest signed 32-bit number, so the stamp comes back right only
        // if it is handled as unsigned.
        r.Stamp(4000000000u);
        r.KeyByte(2, 0xE0);
        r.KeyByte(2, 0x4B);
        r.FrameHash(1, PageHash(1));
        r.FrameHash(2, 0x12345678u);      // differs from page 2
        r.Stamp(5);
        r.KeyByte(3, 0x01);
        r.Joystick(true, 65535, 0, true);
        r.Poll(-1);
        r.Char('Z');
        EXPECT_TRUE(r.Close(problem)) << problem;
    }
    ASSERT_TRUE(p.LoadRecording(path, error)) << error;
    EXPECT_EQ(p.WaitScanCode(), 0x1C);
    p.SetKeyInterrupt(Record);
    EXPECT_EQ(p.ReadTimerStamp(), 4000000000u);
    SetVisiblePage(1);
    SetVisiblePage(2);
    EXPECT_EQ(p.ReadTimerStamp(), 5u);
    SetVisiblePage(3);
    p.SetKeyInterrupt(nullptr);
    EXPECT_EQ(received, (std::vector<uint8_t>{0xE0, 0x4B, 0x01}));
    // Frame 1 matches, frame 2 was given a wrong hash and frame 3 has none to compare.
    EXPECT_EQ(p.frameMismatches, 1u);
    EXPECT_EQ(p.firstMismatchFrame, 2u);
    uint16_t x, y;
    bool b;
    EXPECT_TRUE(p.ReadJoystick(0, x, y, b));
    EXPECT_EQ(x, 65535);
    EXPECT_EQ(p.PollScanCode(), -1);
    EXPECT_EQ(p.WaitChar(), 'Z');
    EXPECT_FALSE(p.quitRequested);
}

// A flight ended by closing the window: its keys run out long before the close, yet the
// flight goes on until the call that saw the close, which then ends it with one Esc.
TEST_F(Replay, WindowClosedInFlightEndsItAtThatCall)
{
    const std::string path = TempPath("close.rec");
    // K lines count frames but the Q line counts platform calls: the last key belongs to frame 2,
    // which is call 3, and the close comes three calls later.
    WriteFile(path,
              "kalven-recording 1\n"
              "# a flight\n"
              "K 1 0x48\n"
              "K 2 0xc8   # released\n"
              "Q 6\n");
    ASSERT_TRUE(p.LoadRecording(path, error)) << error;
    p.SetKeyInterrupt(Record);       // call 1
    for (int frame = 1; frame <= 6; ++frame)
        SetVisiblePage(frame);       // calls 2..7
    EXPECT_TRUE(p.quitRequested);
    // Frame 5 is call 6: the close, Esc once; frame 6 finds the script done and sends Esc again.
    EXPECT_EQ(received, (std::vector<uint8_t>{0x48, 0xC8, 0x01, 0x81, 0x01, 0x81}));
    // With the script used up, a wait for a key is answered with Esc instead of blocking.
    EXPECT_EQ(p.WaitScanCode(), 0x01);
}

TEST_F(Replay, BadFilesAreRefusedWithTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"", "empty"},
        {"kalven-recording 2\n", ":1: not a recording"},
        {"T 5\n", ":1: not a recording"},
        {"kalven-recording 1\nT 5\nX 1\n", ":3: unknown event \"X\""},
        {"kalven-recording 1\nK 1 256\n", ":2: wrong numbers in a K line"},
        {"kalven-recording 1\nK 0 1\n", ":2: wrong numbers"},       // frames count from 1
        {"kalven-recording 1\nT 4294967296\n", ":2: wrong numbers"},
        {"kalven-recording 1\nT -1\n", ":2: wrong numbers"},
        {"kalven-recording 1\nS 1 2\n", ":2: wrong numbers"},
        {"kalven-recording 1\nJ 1 2 3\n", ":2: wrong numbers"},
        {"kalven-recording 1\nP 0x1g\n", ":2: wrong numbers"},
    };
    const std::string path = TempPath("bad.rec");
    for (const Case& c : cases) {
        WriteFile(path, c.text);
        EXPECT_FALSE(p.LoadRecording(path, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
    EXPECT_FALSE(p.LoadRecording(TempPath("missing.rec"), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(PageHash, DependsOnEveryPixelAndItsPlace)
{
    for (auto& c : pages[0])
        c.fill(0);
    const uint32_t empty = PageHash(0);
    *PagePixel(0, 319, 199) = 1;
    const uint32_t corner = PageHash(0);
    *PagePixel(0, 319, 199) = 0;
    *PagePixel(0, 0, 0) = 1;
    // The same value as in the corner before, at another place: only the position can make these
    // two hashes differ.
    const uint32_t other = PageHash(0);
    EXPECT_NE(empty, corner);
    EXPECT_NE(corner, other);
    EXPECT_EQ(PageHash(4), other);  // pages taken modulo 4
}

}  // namespace
