/*
 * Checks how HID key numbers become PC set 1 scan codes, in three forms. Set1ForHid() gives a
 * key's code and extended flag, KeyBytesFor() the bytes that a press or a release sends, and
 * BufferedScanCode() the single code for the key buffer, 0 for a key that leaves nothing there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/keymap.h"

namespace {

// Cuts the array down to the bytes in use, so a key that sends nothing compares as an empty
// vector.
std::vector<int> Bytes(int hid, bool pressed)
{
    const KeyBytes k = KeyBytesFor(hid, pressed);
    return std::vector<int>(k.bytes.begin(), k.bytes.begin() + k.count);
}

// The keys the game and its menus use, with the codes the PC keyboard sends for them.
TEST(KeyMap, KeysOfTheGameGiveTheirSet1Codes)
{
    struct Case {
        int hid;
        uint8_t code;
        bool extended;
    };
    const Case cases[] = {
        {HID_ESCAPE, 0x01, false}, {HID_RETURN, 0x1C, false}, {HID_A, 0x1E, false},
        {HID_Z, 0x2C, false},      {HID_A + 4, 0x12, false},  // E
        {HID_A + 14, 0x18, false},                               // O
        {HID_A + 24, 0x15, false},                               // Y
        {HID_1, 0x02, false},      {HID_0, 0x0B, false},      {HID_SLASH, 0x35, false},
        {HID_PERIOD, 0x34, false}, {HID_SPACE, 0x39, false},  {HID_BACKSPACE, 0x0E, false},
        {HID_UP, 0x48, true},      {HID_DOWN, 0x50, true},    {HID_LEFT, 0x4B, true},
        {HID_RIGHT, 0x4D, true},   {HID_KP_1 + 7, 0x48, false},  // keypad 8
        {HID_KP_0, 0x52, false},   {HID_KP_ENTER, 0x1C, true}, {HID_KP_DIVIDE, 0x35, true},
        {HID_RCTRL, 0x1D, true},   {HID_LCTRL, 0x1D, false},  {HID_F1, 0x3B, false},
        {HID_F10, 0x44, false},    {HID_F11, 0x57, false},    {HID_F12, 0x58, false},
    };
    for (const Case& c : cases) {
        const Set1Key k = Set1ForHid(c.hid);
        EXPECT_EQ(k.code, c.code) << "HID " << c.hid;
        EXPECT_EQ(k.extended, c.extended) << "HID " << c.hid;
    }
}

TEST(KeyMap, PressAndReleaseBytesCarryPrefixAndBreakBit)
{
    EXPECT_EQ(Bytes(HID_A, true), (std::vector<int>{0x1E}));
    // A release is the make code with bit 7 set: 0x1E | 0x80 = 0x9E. An extended key keeps its
    // 0xE0 in front, unchanged.
    EXPECT_EQ(Bytes(HID_A, false), (std::vector<int>{0x9E}));
    EXPECT_EQ(Bytes(HID_UP, true), (std::vector<int>{0xE0, 0x48}));
    EXPECT_EQ(Bytes(HID_UP, false), (std::vector<int>{0xE0, 0xC8}));
    EXPECT_EQ(Bytes(HID_ESCAPE, false), (std::vector<int>{0x81}));
    // Pause sends make and break codes together when pressed, which leaves nothing for its
    // release.
    EXPECT_EQ(Bytes(HID_PAUSE, true), (std::vector<int>{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
    EXPECT_TRUE(Bytes(HID_PAUSE, false).empty());
    EXPECT_TRUE(Bytes(0, true).empty());     // no key
    EXPECT_TRUE(Bytes(300, true).empty());   // outside the table
    EXPECT_TRUE(Bytes(-1, false).empty());
}

TEST(KeyMap, KeyBufferSeesKeypadTwinsAndNoModifiers)
{
    EXPECT_EQ(BufferedScanCode(HID_UP), 0x48);
    EXPECT_EQ(BufferedScanCode(HID_KP_ENTER), 0x1C);
    EXPECT_EQ(BufferedScanCode(HID_ESCAPE), 0x01);
    EXPECT_EQ(BufferedScanCode(HID_A + 4), 0x12);
    for (const int hid : std::initializer_list<int>{HID_LSHIFT, HID_RSHIFT, HID_LCTRL, HID_RCTRL, HID_LALT, HID_RALT, HID_CAPSLOCK,
                          HID_NUMLOCK, HID_SCROLLLOCK, HID_PAUSE, HID_PRINTSCREEN, 0, 255})
        EXPECT_EQ(BufferedScanCode(hid), 0) << "HID " << hid;
}

// No two keys outside the known twins (keypad and its extended copies, the two
// control, alt and backslash keys) share a code.
TEST(KeyMap, EveryMakeCodeBelongsToOneKeyOrItsTwin)
{
    // Indexed by extended flag, then code, so Enter (0x1C) and keypad Enter (0xE0 0x1C) fall into
    // different rows. An entry is the last HID number seen with that code; 0 means none yet, which
    // works because the loop starts at 1.
    int owner[2][128] = {};
    int duplicates = 0;
    for (int hid = 1; hid < 256; ++hid) {
        const Set1Key k = Set1ForHid(hid);
        if (k.code == 0)
            continue;
        EXPECT_LT(k.code, 0x80) << "HID " << hid;
        // EXPECT_LT does not stop the test, so the mask keeps the index inside the 128 entries
        // even for a code that fails it.
        int& o = owner[k.extended][k.code & 0x7F];
        if (o != 0 && !(o == HID_BACKSLASH && hid == HID_NONUSHASH))
            ++duplicates;
        o = hid;
    }
    EXPECT_EQ(duplicates, 0);
}

}  // namespace
