/*
 * Translates between key names and make codes by scanning one table from the top, in either
 * direction. Several names may share a code, but a code leads back to one name only, the first
 * listed. The order of the entries therefore matters: "Keypad 8" gives 0x48, and 0x48 gives "Up".
 */
#include "handler/key_names.h"

#include <array>
#include <cctype>

namespace {

struct NamedKey {
    const char* name;
    int code;
};

// The names SDL gives the keys, the one written first for each code; the keypad twins
// of the cursor block after them.
constexpr auto KEYS = std::to_array<NamedKey>({
    {"Escape", 0x01}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06}, {"6", 0x07},
    {"7", 0x08}, {"8", 0x09}, {"9", 0x0A}, {"0", 0x0B}, {"-", 0x0C}, {"=", 0x0D}, {"Backspace", 0x0E},
    {"Tab", 0x0F}, {"Q", 0x10}, {"W", 0x11}, {"E", 0x12}, {"R", 0x13}, {"T", 0x14}, {"Y", 0x15},
    {"U", 0x16}, {"I", 0x17}, {"O", 0x18}, {"P", 0x19}, {"[", 0x1A}, {"]", 0x1B}, {"Return", 0x1C},
    {"Left Ctrl", 0x1D}, {"A", 0x1E}, {"S", 0x1F}, {"D", 0x20}, {"F", 0x21}, {"G", 0x22}, {"H", 0x23},
    {"J", 0x24}, {"K", 0x25}, {"L", 0x26}, {";", 0x27}, {"'", 0x28}, {"`", 0x29}, {"Left Shift", 0x2A},
    {"\\", 0x2B}, {"Z", 0x2C}, {"X", 0x2D}, {"C", 0x2E}, {"V", 0x2F}, {"B", 0x30}, {"N", 0x31},
    {"M", 0x32}, {",", 0x33}, {".", 0x34}, {"/", 0x35}, {"Right Shift", 0x36}, {"Keypad *", 0x37},
    {"Left Alt", 0x38}, {"Space", 0x39}, {"CapsLock", 0x3A}, {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D},
    {"F4", 0x3E}, {"F5", 0x3F}, {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
    {"Numlock", 0x45}, {"ScrollLock", 0x46}, {"Home", 0x47}, {"Up", 0x48}, {"PageUp", 0x49},
    {"Keypad -", 0x4A}, {"Left", 0x4B}, {"Keypad 5", 0x4C}, {"Right", 0x4D}, {"Keypad +", 0x4E},
    {"End", 0x4F}, {"Down", 0x50}, {"PageDown", 0x51}, {"Insert", 0x52}, {"Delete", 0x53},
    {"F11", 0x57}, {"F12", 0x58}, {"Left GUI", 0x5B}, {"Right GUI", 0x5C}, {"Application", 0x5D},
    // Second names of codes above: keys the game cannot tell from those.
    {"Keypad 7", 0x47}, {"Keypad 8", 0x48}, {"Keypad 9", 0x49}, {"Keypad 4", 0x4B}, {"Keypad 6", 0x4D},
    {"Keypad 1", 0x4F}, {"Keypad 2", 0x50}, {"Keypad 3", 0x51}, {"Keypad 0", 0x52}, {"Keypad .", 0x53},
    {"Keypad /", 0x35}, {"Keypad Enter", 0x1C}, {"Right Ctrl", 0x1D}, {"Right Alt", 0x38},
});

// Compares without regard to case. Both strings must end together, so "F1" does not match "F11".
// The casts are needed because tolower is undefined for negative values other than EOF, which a
// plain char beyond ASCII can be.
bool SameName(const std::string& a, const char* b)
{
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace

// Gives -1 for an unknown name; an empty one counts as unknown, since no entry is empty.
int KeyCodeOf(const std::string& name)
{
    for (const NamedKey& k : KEYS)
        if (SameName(name, k.name))
            return k.code;
    return -1;
}

// Returns null for a code without an entry, such as 0x54, so callers must check before printing.
// The result points to a string literal and stays valid for the whole run.
const char* KeyNameOf(int code)
{
    for (const NamedKey& k : KEYS)
        if (k.code == code)
            return k.name;
    return nullptr;
}
