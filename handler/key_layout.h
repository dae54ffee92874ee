// Keys of one's own: the two keyboard layouts' six actions each, on keys the player may
// choose. The game itself always sees the original keys: while a flight runs, a chosen key's
// bytes reach it as the original key's, so a flight steered with other keys is recorded
// (and replays anywhere) as if flown with the shipped ones. With no key chosen nothing
// changes at all.
#pragma once

#include <array>
#include <cstdint>
#include <string>

enum KeyAction : int { PITCH_DOWN, PITCH_UP, TURN_LEFT, TURN_RIGHT, THRUST_UP, THRUST_DOWN, KEY_ACTIONS };
constexpr int KEY_LAYOUTS = 2;  // Keyboard 1, Keyboard 2

struct CKeyLayouts {
    // key[layout][action]: the make code of the key for that action.
    std::array<std::array<uint8_t, KEY_ACTIONS>, KEY_LAYOUTS> key = Original();

    // The shipped keys: cursor keys, / and . for Keyboard 1; R F D G X Z for Keyboard 2.
    static std::array<std::array<uint8_t, KEY_ACTIONS>, KEY_LAYOUTS> Original();
    bool operator==(const CKeyLayouts&) const = default;
    // The layout and action whose key is code, other than (skipLayout, skipAction); false
    // when no other action has it.
    bool FindUser(int code, int& layout, int& action, int skipLayout = -1, int skipAction = -1) const;
};

// The setting's name of an action of a layout: "keyboard1-pitch-down".
std::string KeySettingName(int layout, int action);
// "keyboard1-pitch-down" and the like into layout and action; false for any other name.
bool ParseKeySettingName(const std::string& name, int& layout, int& action);
// What the action does, for the Controls screen: "sink (pitch down)".
const char* KeyActionTitle(int action);
// Keys no action may take, with the reason ("ends the flight"); null for any other.
const char* ReservedKeyReason(int code);

// Called by the main cycle before the menu: the layouts the flights use from now on.
void SetKeyLayouts(const CKeyLayouts& layouts);
// The layouts set last (the original ones until then).
const CKeyLayouts& CurrentKeyLayouts();
// Called by KeyInterrupt for every byte of a flight: the byte as the original keys give
// it (a chosen key's code becomes its action's original code, an original key whose
// action moved to another key gives -1: the game does not see it). Prefix bytes pass as
// they are.
int TranslateKeyByte(uint8_t byte);
