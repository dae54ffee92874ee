/*
 * Lets flights be steered with chosen keys by turning their bytes into those of the original keys,
 * through a table indexed by make code. SetKeyLayouts stores the layouts and rebuilds the table
 * from them; TranslateKeyByte only looks codes up there, so a changed layout has no effect until
 * it is set again. The remaining functions search a layout for a key, convert between actions and
 * their names, and tell which codes are reserved.
 */
#include "handler/key_layout.h"

#include <cstring>

namespace {

// Indexed by KeyAction, as are the titles below, so the entries must keep the order of the enum.
constexpr const char* ACTION_NAMES[KEY_ACTIONS] = {"pitch-down", "pitch-up", "turn-left",
                                                   "turn-right", "thrust-up", "thrust-down"};
constexpr const char* ACTION_TITLES[KEY_ACTIONS] = {"sink (pitch down)", "climb (pitch up)", "turn left",
                                                    "turn right", "faster (thrust up)", "slower (thrust down)"};

CKeyLayouts current;
// What each make code becomes in a flight; the identity while the original keys are used,
// SILENT for a key the game does not see.
constexpr uint8_t SILENT = 0xFF;
std::array<uint8_t, 128> translation = [] {
    std::array<uint8_t, 128> t{};
    for (int i = 0; i < 128; ++i)
        t[i] = static_cast<uint8_t>(i);
    return t;
}();

}  // namespace

std::array<std::array<uint8_t, KEY_ACTIONS>, KEY_LAYOUTS> CKeyLayouts::Original()
{
    // Keyboard 1: Up, Down, Left, Right, /, . ; Keyboard 2: R, F, D, G, X, Z.
    return {{{0x48, 0x50, 0x4B, 0x4D, 0x35, 0x34}, {0x13, 0x21, 0x20, 0x22, 0x2D, 0x2C}}};
}

// The default skip pair of -1 equals no position, so nothing is left out. When false is returned,
// layout and action keep their old values.
bool CKeyLayouts::FindUser(int code, int& layout, int& action, int skipLayout, int skipAction) const
{
    for (int l = 0; l < KEY_LAYOUTS; ++l)
        for (int a = 0; a < KEY_ACTIONS; ++a)
            if (key[l][a] == code && !(l == skipLayout && a == skipAction)) {
                layout = l;
                action = a;
                return true;
            }
    return false;
}

std::string KeySettingName(int layout, int action)
{
    return "keyboard" + std::to_string(layout + 1) + "-" + ACTION_NAMES[action];
}

bool ParseKeySettingName(const std::string& name, int& layout, int& action)
{
    // Comparing with the names KeySettingName builds keeps both directions in step; capitals
    // count.
    for (int l = 0; l < KEY_LAYOUTS; ++l)
        for (int a = 0; a < KEY_ACTIONS; ++a)
            if (name == KeySettingName(l, a)) {
                layout = l;
                action = a;
                return true;
            }
    return false;
}

const char* KeyActionTitle(int action)
{
    return action >= 0 && action < KEY_ACTIONS ? ACTION_TITLES[action] : "";
}

const char* ReservedKeyReason(int code)
{
    switch (code) {
    case 0x01: return "ends the flight";
    case 0x3B: return "shows the help";
    case 0x3C: return "opens this screen";
    case 0x57:
    case 0x58: return "belongs to the window";
    default: return nullptr;
    }
}

void SetKeyLayouts(const CKeyLayouts& layouts)
{
    current = layouts;
    for (int i = 0; i < 128; ++i)
        translation[i] = static_cast<uint8_t>(i);
    const auto original = CKeyLayouts::Original();
    // An original key whose action went elsewhere is silent, unless it took another action.
    for (int l = 0; l < KEY_LAYOUTS; ++l)
        for (int a = 0; a < KEY_ACTIONS; ++a)
            if (layouts.key[l][a] != original[l][a])
                translation[original[l][a]] = SILENT;
    // A pass of its own, after all silencing: with Up and Down swapped, 0x48 and 0x50 are both
    // silenced first, then each gets the other's code. In a single pass, silencing 0x50 for the
    // second action would wipe out the entry just written for the first.
    for (int l = 0; l < KEY_LAYOUTS; ++l)
        for (int a = 0; a < KEY_ACTIONS; ++a)
            if (layouts.key[l][a] != original[l][a])
                translation[layouts.key[l][a] & 0x7F] = original[l][a];
}

const CKeyLayouts& CurrentKeyLayouts()
{
    return current;
}

int TranslateKeyByte(uint8_t byte)
{
    if (byte == 0xE0 || byte == 0xE1)
        return byte;
    // Bit 7 marks a release and is carried over: with thrust-up moved from 0x35 to 0x12, byte 0x92
    // becomes 0xB5, while 0x35 and 0xB5 themselves give -1.
    const uint8_t code = translation[byte & 0x7F];
    return code == SILENT ? -1 : code | (byte & 0x80);
}
