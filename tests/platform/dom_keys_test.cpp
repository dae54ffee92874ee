/*
 * Checks two key tables: one from the browser's code names to HID usage ids, the other from those
 * ids to the character a key press gives by itself. In both, 0 means there is none.
 */
#include <gtest/gtest.h>

#include "platform/dom_keys.h"
#include "platform/keymap.h"

namespace {

// The browser's names of the keys the game uses, and of every run the table builds on.
TEST(DomKeys, CodesGiveTheirUsageIds)
{
    struct Case {
        const char* code;
        int hid;
    };
    // Runs are tried at their ends, where an offset would slip. Digit0 has its own constant
    // because HID puts 0 after 9, not before 1.
    const Case cases[] = {
        {"KeyA", HID_A}, {"KeyZ", HID_Z}, {"KeyE", HID_A + 4}, {"Digit1", HID_1},
        {"Digit9", HID_1 + 8}, {"Digit0", HID_0}, {"Numpad1", HID_KP_1}, {"Numpad0", HID_KP_0},
        {"F1", HID_F1}, {"F9", HID_F1 + 8}, {"F10", HID_F10}, {"F11", HID_F11}, {"F12", HID_F12},
        {"Enter", HID_RETURN}, {"Escape", HID_ESCAPE}, {"Slash", HID_SLASH}, {"Period", HID_PERIOD},
        {"ArrowUp", HID_UP}, {"ArrowDown", HID_DOWN}, {"ArrowLeft", HID_LEFT},
        {"ArrowRight", HID_RIGHT}, {"NumpadEnter", HID_KP_ENTER}, {"ControlRight", HID_RCTRL},
        {"MetaLeft", HID_LGUI}, {"OSLeft", HID_LGUI}, {"IntlBackslash", HID_NONUSBACKSLASH},
        {"Pause", HID_PAUSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HidForDomCode(c.code), c.hid) << c.code;
}

TEST(DomKeys, UnknownAndMalformedCodesHaveNone)
{
    // Near misses of the runs: nothing after the prefix, one character too many, the wrong case,
    // or a number just outside F1 to F12.
    for (const char* code : {"", "Key", "Keya", "KeyAA", "Digit", "Digit10", "F0", "F13", "F", "Numpad",
                             "Unidentified", "Fn", "enter"})
        EXPECT_EQ(HidForDomCode(code), 0) << code;
}

TEST(KeyMap, KeysThatTypeACharacterByThemselves)
{
    // The values are the ASCII codes for carriage return, backspace and escape.
    EXPECT_EQ(PressCharacter(HID_RETURN), 13);
    EXPECT_EQ(PressCharacter(HID_KP_ENTER), 13);
    EXPECT_EQ(PressCharacter(HID_BACKSPACE), 8);
    EXPECT_EQ(PressCharacter(HID_ESCAPE), 27);
    EXPECT_EQ(PressCharacter(HID_A), 0);
    EXPECT_EQ(PressCharacter(HID_SPACE), 0);
}

}  // namespace
