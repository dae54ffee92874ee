/*
 * Translates HID usage ids into what a PC keyboard would deliver. A table built at compile time
 * holds the set-1 code for each id, and KeyBytesFor turns an entry into the raw press or release
 * bytes. The menu side uses BufferedScanCode and PressCharacter instead, which give one code and
 * one character per press.
 */
#include "platform/keymap.h"

namespace {

// One table row; `extended` marks keys whose bytes are preceded by 0xE0, which tells apart keys
// sharing a code, such as Enter and keypad Enter (both 0x1C).
struct KeyEntry {
    int hid;
    uint8_t code;
    bool extended;
};

// Everything except the letter and digit runs, which follow below.
constexpr KeyEntry KEYS[] = {
    {HID_RETURN, 0x1C, false}, {HID_ESCAPE, 0x01, false}, {HID_BACKSPACE, 0x0E, false},
    {HID_TAB, 0x0F, false}, {HID_SPACE, 0x39, false}, {HID_MINUS, 0x0C, false},
    {HID_EQUALS, 0x0D, false}, {HID_LEFTBRACKET, 0x1A, false}, {HID_RIGHTBRACKET, 0x1B, false},
    {HID_BACKSLASH, 0x2B, false}, {HID_NONUSHASH, 0x2B, false}, {HID_SEMICOLON, 0x27, false},
    {HID_APOSTROPHE, 0x28, false}, {HID_GRAVE, 0x29, false}, {HID_COMMA, 0x33, false},
    {HID_PERIOD, 0x34, false}, {HID_SLASH, 0x35, false}, {HID_CAPSLOCK, 0x3A, false},
    {HID_F11, 0x57, false}, {HID_F12, 0x58, false},
    {HID_PRINTSCREEN, 0x37, true}, {HID_SCROLLLOCK, 0x46, false},
    {HID_INSERT, 0x52, true}, {HID_HOME, 0x47, true}, {HID_PAGEUP, 0x49, true},
    {HID_DELETE, 0x53, true}, {HID_END, 0x4F, true}, {HID_PAGEDOWN, 0x51, true},
    {HID_RIGHT, 0x4D, true}, {HID_LEFT, 0x4B, true}, {HID_DOWN, 0x50, true}, {HID_UP, 0x48, true},
    {HID_NUMLOCK, 0x45, false}, {HID_KP_DIVIDE, 0x35, true}, {HID_KP_MULTIPLY, 0x37, false},
    {HID_KP_MINUS, 0x4A, false}, {HID_KP_PLUS, 0x4E, false}, {HID_KP_ENTER, 0x1C, true},
    {HID_KP_PERIOD, 0x53, false}, {HID_NONUSBACKSLASH, 0x56, false},
    {HID_APPLICATION, 0x5D, true},
    {HID_LCTRL, 0x1D, false}, {HID_LSHIFT, 0x2A, false}, {HID_LALT, 0x38, false},
    {HID_LGUI, 0x5B, true}, {HID_RCTRL, 0x1D, true}, {HID_RSHIFT, 0x36, false},
    {HID_RALT, 0x38, true}, {HID_RGUI, 0x5C, true},
};

// Letters in HID order (A..Z) as set-1 codes; the rows of the PC keyboard scatter them.
constexpr uint8_t LETTERS[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// Keypad 1..9, 0 in HID order.
constexpr uint8_t KEYPAD[10] = {0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x52};

// Ids that no run or row fills keep code 0, which the functions below take as "no such key". Being
// evaluated at compile time, an id outside the 256 entries stops the build.
constexpr std::array<Set1Key, 256> BuildTable()
{
    std::array<Set1Key, 256> t{};
    for (int i = 0; i < 26; ++i)
        t[HID_A + i] = {LETTERS[i], false};
    for (int i = 0; i < 10; ++i) {
        t[HID_1 + i] = {static_cast<uint8_t>(0x02 + i), false};  // 1..9, 0 are 0x02..0x0B
        t[HID_KP_1 + i] = {KEYPAD[i], false};
    }
    // F1 to F10 are consecutive, 0x3B to 0x44; F11 and F12 jump to 0x57 and 0x58 and so stand in
    // KEYS.
    for (int i = 0; i < 10; ++i)
        t[HID_F1 + i] = {static_cast<uint8_t>(0x3B + i), false};
    for (const KeyEntry& k : KEYS)
        t[k.hid] = {k.code, k.extended};
    return t;
}

constexpr std::array<Set1Key, 256> TABLE = BuildTable();

}  // namespace

Set1Key Set1ForHid(int hid)
{
    // Ids from outside are checked here, so callers may pass any int and get the empty entry.
    if (hid < 0 || hid >= static_cast<int>(TABLE.size()))
        return {};
    return TABLE[hid];
}

KeyBytes KeyBytesFor(int hid, bool pressed)
{
    KeyBytes out;
    // Handled before the lookup because its sequence does not fit one code and a flag; the table
    // has no entry for it.
    if (hid == HID_PAUSE) {
        // Pause sends a control-and-num-lock sequence on its press and nothing on release.
        if (pressed)
            out = {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, 6};
        return out;
    }
    const Set1Key k = Set1ForHid(hid);
    if (k.code == 0)
        return out;
    if (k.extended)
        out.bytes[out.count++] = 0xE0;
    // A release is the press code with the top bit set: the up arrow sends E0 48 when pressed and
    // E0 C8 when released.
    out.bytes[out.count++] = pressed ? k.code : static_cast<uint8_t>(k.code | 0x80);
    return out;
}

uint8_t BufferedScanCode(int hid)
{
    // These keys put nothing in the key buffer when pressed alone, so they give 0 although most
    // have a set-1 code.
    switch (hid) {
    case HID_LSHIFT: case HID_RSHIFT: case HID_LCTRL: case HID_RCTRL: case HID_LALT:
    case HID_RALT: case HID_LGUI: case HID_RGUI: case HID_CAPSLOCK: case HID_NUMLOCK:
    case HID_SCROLLLOCK: case HID_PRINTSCREEN: case HID_PAUSE:
        return 0;
    default:
        // The extended flag is dropped, so the up arrow and keypad 8 both give 0x48 and the menu
        // cannot tell them apart.
        return Set1ForHid(hid).code;
    }
}

int PressCharacter(int hid)
{
    switch (hid) {
    case HID_RETURN: case HID_KP_ENTER:
        return 13;
    case HID_BACKSPACE:
        return 8;
    case HID_ESCAPE:
        return 27;
    default:
        // With 0, CKeyBuffer::Press leaves the entry waiting for its typed text, provided the key
        // has a scan code.
        return 0;
    }
}
