/*
 * Turns a browser key code into a HID usage id in two stages. Codes that end in a running letter
 * or digit are computed from that last character; what is left is searched for in a table by its
 * exact name. A code found in neither stage gives 0.
 */
#include "platform/dom_keys.h"

#include <array>

#include "platform/keymap.h"

namespace {

struct DomKey {
    std::string_view code;
    int hid;
};

// Every key of keymap.h except the letter, digit, keypad digit and function key runs,
// which follow their names' numbering below. Old Firefox names the Windows keys "OS".
constexpr DomKey KEYS[] = {
    {"Enter", HID_RETURN}, {"Escape", HID_ESCAPE}, {"Backspace", HID_BACKSPACE}, {"Tab", HID_TAB},
    {"Space", HID_SPACE}, {"Minus", HID_MINUS}, {"Equal", HID_EQUALS},
    {"BracketLeft", HID_LEFTBRACKET}, {"BracketRight", HID_RIGHTBRACKET}, {"Backslash", HID_BACKSLASH},
    {"Semicolon", HID_SEMICOLON}, {"Quote", HID_APOSTROPHE}, {"Backquote", HID_GRAVE},
    {"Comma", HID_COMMA}, {"Period", HID_PERIOD}, {"Slash", HID_SLASH}, {"CapsLock", HID_CAPSLOCK},
    {"F11", HID_F11}, {"F12", HID_F12}, {"PrintScreen", HID_PRINTSCREEN},
    {"ScrollLock", HID_SCROLLLOCK}, {"Pause", HID_PAUSE}, {"Insert", HID_INSERT}, {"Home", HID_HOME},
    {"PageUp", HID_PAGEUP}, {"Delete", HID_DELETE}, {"End", HID_END}, {"PageDown", HID_PAGEDOWN},
    {"ArrowRight", HID_RIGHT}, {"ArrowLeft", HID_LEFT}, {"ArrowDown", HID_DOWN}, {"ArrowUp", HID_UP},
    {"NumLock", HID_NUMLOCK}, {"NumpadDivide", HID_KP_DIVIDE}, {"NumpadMultiply", HID_KP_MULTIPLY},
    {"NumpadSubtract", HID_KP_MINUS}, {"NumpadAdd", HID_KP_PLUS}, {"NumpadEnter", HID_KP_ENTER},
    {"NumpadDecimal", HID_KP_PERIOD}, {"IntlBackslash", HID_NONUSBACKSLASH},
    {"ContextMenu", HID_APPLICATION}, {"ControlLeft", HID_LCTRL}, {"ShiftLeft", HID_LSHIFT},
    {"AltLeft", HID_LALT}, {"MetaLeft", HID_LGUI}, {"OSLeft", HID_LGUI}, {"ControlRight", HID_RCTRL},
    {"ShiftRight", HID_RSHIFT}, {"AltRight", HID_RALT}, {"MetaRight", HID_RGUI}, {"OSRight", HID_RGUI},
};

// "PrefixN" with N one character in first..last: its position in that run, else -1.
int RunIndex(std::string_view code, std::string_view prefix, char first, char last)
{
    // The exact length keeps longer names out of a run: "F10" does not pass as "F1", and
    // "NumpadAdd" goes on to the table.
    if (code.size() != prefix.size() + 1 || !code.starts_with(prefix))
        return -1;
    const char c = code.back();
    return c >= first && c <= last ? c - first : -1;
}

}  // namespace

int HidForDomCode(std::string_view code)
{
    // Position 0 is a match, so the test is >= 0: "KeyA" gives HID_A itself and "KeyC" gives HID_A
    // + 2.
    if (const int i = RunIndex(code, "Key", 'A', 'Z'); i >= 0)
        return HID_A + i;
    // The digit rows run 1..9, 0 in both numberings.
    if (const int i = RunIndex(code, "Digit", '0', '9'); i >= 0)
        return i == 0 ? HID_0 : HID_1 + i - 1;
    // The 0 key comes after 9 in the HID numbering, so it needs its own case: "Numpad3" is
    // position 3 and gives HID_KP_1 + 2.
    if (const int i = RunIndex(code, "Numpad", '0', '9'); i >= 0)
        return i == 0 ? HID_KP_0 : HID_KP_1 + i - 1;
    // This run starts at '1', so "F1" is position 0 and no further offset is taken off.
    if (const int i = RunIndex(code, "F", '1', '9'); i >= 0)
        return HID_F1 + i;
    // Two characters follow the prefix here, so RunIndex turns it down, and KEYS has no entry for
    // it either.
    if (code == "F10")
        return HID_F10;
    for (const DomKey& k : KEYS)
        if (k.code == code)
            return k.hid;
    return 0;
}
