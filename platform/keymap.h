// Keys as the PC keyboard reports them. The window system names keys by their USB HID
// usage ids (keyboard page), which are also SDL's scancode numbers; the game expects the
// set-1 scan codes of the PC keyboard controller.
#pragma once

#include <array>
#include <cstdint>

// USB HID usage ids of the keys that have a set-1 code (letters A..Z run 4..29 and the
// digit row 1..9, 0 runs 30..39; the keypad digits 1..9, 0 run 89..98).
enum HidKey : int {
    HID_A = 4, HID_Z = 29, HID_1 = 30, HID_0 = 39,
    HID_RETURN = 40, HID_ESCAPE = 41, HID_BACKSPACE = 42, HID_TAB = 43, HID_SPACE = 44,
    HID_MINUS = 45, HID_EQUALS = 46, HID_LEFTBRACKET = 47, HID_RIGHTBRACKET = 48,
    HID_BACKSLASH = 49, HID_NONUSHASH = 50, HID_SEMICOLON = 51, HID_APOSTROPHE = 52,
    HID_GRAVE = 53, HID_COMMA = 54, HID_PERIOD = 55, HID_SLASH = 56, HID_CAPSLOCK = 57,
    HID_F1 = 58, HID_F10 = 67, HID_F11 = 68, HID_F12 = 69,
    HID_PRINTSCREEN = 70, HID_SCROLLLOCK = 71, HID_PAUSE = 72, HID_INSERT = 73, HID_HOME = 74,
    HID_PAGEUP = 75, HID_DELETE = 76, HID_END = 77, HID_PAGEDOWN = 78,
    HID_RIGHT = 79, HID_LEFT = 80, HID_DOWN = 81, HID_UP = 82,
    HID_NUMLOCK = 83, HID_KP_DIVIDE = 84, HID_KP_MULTIPLY = 85, HID_KP_MINUS = 86,
    HID_KP_PLUS = 87, HID_KP_ENTER = 88, HID_KP_1 = 89, HID_KP_0 = 98, HID_KP_PERIOD = 99,
    HID_NONUSBACKSLASH = 100, HID_APPLICATION = 101,
    HID_LCTRL = 224, HID_LSHIFT = 225, HID_LALT = 226, HID_LGUI = 227,
    HID_RCTRL = 228, HID_RSHIFT = 229, HID_RALT = 230, HID_RGUI = 231,
};

struct Set1Key {
    uint8_t code = 0;       // make code, 0 when the key has none
    bool extended = false;  // sent after an 0xE0 prefix
};

// The bytes of one key event as the keyboard controller delivers them (at most six,
// the Pause key's make).
struct KeyBytes {
    std::array<uint8_t, 6> bytes{};
    int count = 0;
};

// Called by the event pump and KeyBytesFor: the set-1 make code of a key.
Set1Key Set1ForHid(int hid);
// Called by the event pump while a flight's handler is installed: the bytes of a press
// (or a typematic repeat) or a release: [0xE0] code for a press, [0xE0] code|0x80 for a
// release; none for keys without a code.
KeyBytes KeyBytesFor(int hid, bool pressed);
// Called by the event pump outside flights: the one-byte code a key press leaves in the
// key buffer (an extended key as its keypad twin), or 0 for keys the buffer never sees
// (shift, control, alt, the lock keys, Pause, Print Screen and keys without a code).
uint8_t BufferedScanCode(int hid);
// Called by the event pump outside flights: the character a key press types by itself
// (Enter and keypad Enter 13, Backspace 8, Esc 27), 0 for keys whose character is the
// typed text of the layout.
int PressCharacter(int hid);
