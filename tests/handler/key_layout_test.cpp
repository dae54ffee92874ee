// Keys of one's own: the key lines of kalven.cfg, their mistakes, and what a flight sees
// of a chosen key (always the original key's bytes).
#include <gtest/gtest.h>

#include <string>

#include "tests/gen/gen_util.h"
#include "handler/key_layout.h"
#include "handler/key_names.h"
#include "main/key_settings.h"
#include "main/options.h"

namespace {

constexpr uint8_t W = 0x11, UP = 0x48, DOWN = 0x50, R = 0x13, F = 0x21, SPACE = 0x39;

struct KeyFile {
    const char* what;
    const char* text;
    int reports;
    const char* says;  // in the messages, after the file's name; empty: nothing said
    // What it leaves: keyboard 1's pitch-down and pitch-up, keyboard 2's pitch-down.
    uint8_t pitchDown1, pitchUp1, pitchDown2;
};

class KeyLines : public ::testing::TestWithParam<KeyFile> {};

TEST_P(KeyLines, ChooseKeysOrSayWhyNot)
{
    const KeyFile& c = GetParam();
    CScratchDir dir;
    const std::string cfg = dir.Write("kalven.cfg", c.text);
    COptions o;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettings(cfg.c_str(), o), c.reports);
    const std::string err = testing::internal::GetCapturedStderr();
    if (*c.says)
        EXPECT_NE(err.find(cfg + c.says), std::string::npos) << err;
    else
        EXPECT_EQ(err, "");
    EXPECT_EQ(o.keys.key[0][PITCH_DOWN], c.pitchDown1);
    EXPECT_EQ(o.keys.key[0][PITCH_UP], c.pitchUp1);
    EXPECT_EQ(o.keys.key[1][PITCH_DOWN], c.pitchDown2);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, KeyLines,
    ::testing::Values(
        KeyFile{"none", "scale = 2\n", 0, "", UP, DOWN, R},
        KeyFile{"one key, any case", "keyboard1-pitch-down = w\n", 0, "", W, DOWN, R},
        KeyFile{"a keypad twin is the same key", "keyboard2-pitch-down = Keypad 8\n", 1,
                ":1: Up is the key of both keyboard2-pitch-down and keyboard1-pitch-down", UP, DOWN, R},
        KeyFile{"swapped keys", "keyboard1-pitch-down = Down\nkeyboard1-pitch-up = Up\n", 0, "", DOWN, UP, R},
        KeyFile{"an unknown key", "keyboard1-pitch-down = Jump\nkeyboard2-pitch-down = Space\n", 1,
                ":1: keyboard1-pitch-down needs a key as SDL names it", UP, DOWN, SPACE},
        KeyFile{"an unknown action", "keyboard1-jump = W\n", 1, ":1: unknown key 'keyboard1-jump'", UP, DOWN, R},
        KeyFile{"a third keyboard", "keyboard3-pitch-up = W\n", 1, ":1: unknown key 'keyboard3-pitch-up'", UP,
                DOWN, R},
        KeyFile{"a key the game keeps", "keyboard1-pitch-up = Escape\n", 1,
                ":1: keyboard1-pitch-up cannot be Escape: it ends the flight", UP, DOWN, R},
        KeyFile{"two actions on one key", "keyboard1-pitch-down = W\n\nkeyboard2-pitch-down = W\n", 2,
                ":3: W is the key of both keyboard2-pitch-down and keyboard1-pitch-down", UP, DOWN, R},
        KeyFile{"a chosen key on a shipped one", "keyboard2-pitch-down = Down\n", 1,
                ":1: Down is the key of both keyboard2-pitch-down and keyboard1-pitch-up", UP, DOWN, R}),
    [](const ::testing::TestParamInfo<KeyFile>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST(KeyNames, EveryCodeHasTheNameItIsReadBy)
{
    for (int code = 1; code < 128; ++code) {
        if (const char* name = KeyNameOf(code)) {
            EXPECT_EQ(KeyCodeOf(name), code) << name;
        }
    }
    EXPECT_EQ(KeyCodeOf("right shift"), 0x36);
    EXPECT_EQ(KeyCodeOf("Keypad 2"), DOWN);
    EXPECT_EQ(KeyCodeOf(""), -1);
    EXPECT_EQ(KeyCodeOf("Upp"), -1);
}

TEST(KeyTranslation, AFlightSeesTheOriginalKeys)
{
    struct Restore {
        ~Restore() { SetKeyLayouts(CKeyLayouts{}); }
    } restore;
    for (int b = 0; b < 256; ++b)
        ASSERT_EQ(TranslateKeyByte(static_cast<uint8_t>(b)), b) << "the shipped keys pass as they are";
    CKeyLayouts mine;
    mine.key[0][PITCH_DOWN] = W;     // W sinks, as Up did
    mine.key[1][PITCH_UP] = UP;      // and Up now climbs for keyboard 2, as F did
    SetKeyLayouts(mine);
    const struct {
        uint8_t in;
        int out;
    } bytes[] = {
        {W, UP},             // a chosen key's press ...
        {W | 0x80, UP | 0x80},  // ... and release, as the original key's
        {UP, F},             // a shipped key now chosen for another action
        {F, -1},             // an original key whose action moved is not seen
        {DOWN, DOWN},        // the rest as they are
        {0xE0, 0xE0},        // prefixes too
    };
    for (const auto& b : bytes)
        EXPECT_EQ(TranslateKeyByte(b.in), b.out) << static_cast<int>(b.in);
}

// The Controls screen's save: the other lines stay, the key lines follow the keys, and
// what it writes reads back as the same keys.
TEST(KeySettingsFile, KeepsTheRestAndReadsBackTheSame)
{
    CKeyLayouts mine;
    mine.key[0][THRUST_UP] = W;
    mine.key[1][TURN_LEFT] = 0x1E;  // A
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"", "keyboard1-thrust-up = W\nkeyboard2-turn-left = A\n"},
        {"scale = 2   # big\n\nkeyboard1-thrust-up = Q\nkeyboard2-pitch-up = X # old\nfps = 60\n",
         "scale = 2   # big\n\nfps = 60\nkeyboard1-thrust-up = W\nkeyboard2-turn-left = A\n"},
        {"fullscreen = yes", "fullscreen = yes\nkeyboard1-thrust-up = W\nkeyboard2-turn-left = A\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithKeyLines(c.text, mine), c.written) << c.text;
    EXPECT_EQ(WithKeyLines("keyboard1-thrust-up = W\nscale = 2\n", CKeyLayouts{}), "scale = 2\n");

    CScratchDir dir;
    const std::string cfg = dir.Write("kalven.cfg", "scale = 2\n");
    std::string error;
    ASSERT_TRUE(SaveKeySettings(cfg.c_str(), mine, error)) << error;
    COptions o;
    EXPECT_EQ(ReadSettings(cfg.c_str(), o), 0);
    EXPECT_EQ(o.scale, 2);
    EXPECT_TRUE(o.keys == mine);
}

}  // namespace
