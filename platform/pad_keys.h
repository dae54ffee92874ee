// A gamepad standing in for the keyboard, so that a player with only a pad gets from the
// menu to the hall of fame: its buttons and directions become key presses, chosen by what
// the game waits for. The flight's controls stay the joystick's (the pad is Joystick 1).
#pragma once

#include <array>
#include <vector>

// The pad's controls, combined over every pad connected (a release counts once no pad
// holds the control any more).
enum PadControl : int {
    PAD_UP, PAD_DOWN, PAD_LEFT, PAD_RIGHT,  // d-pad or left stick
    PAD_A, PAD_B, PAD_X, PAD_Y, PAD_BACK, PAD_START,
    PAD_CONTROLS
};
using PadState = std::array<bool, PAD_CONTROLS>;

// What the game waits for.
enum class PadUse {
    PLAY,    // a flight, the joystick's calibration, a replay: B, Back and Start are Esc,
             // the rest is the joystick's
    MENU,    // the menus: directions are the cursor keys, A Enter, B Esc, X E (edit), Y H
    NAME,    // the name entry: up/down picks a letter, right moves on, left or B takes the
             // last letter back, A ends
    ANSWER,  // a yes/no question: A is Y, any other button N
};

// One key event for the backend's key path: a usage id (platform/keymap.h), pressed or
// released, and the character a press types (0: the key's own, if any).
struct PadKey {
    int hid = 0;
    bool pressed = false;
    char text = 0;
    bool operator==(const PadKey&) const = default;
};

class CPadKeys {
public:
    // Called by the backend whenever it looks at the pads: the new state; appends the key
    // events it makes to out. For NAME, cursorX is the text cursor's column and
    // beforeCursor the character shown just left of it.
    void Update(const PadState& state, PadUse use, int cursorX, char beforeCursor, std::vector<PadKey>& out);

private:
    void Press(PadControl c, PadUse use, int cursorX, char beforeCursor, std::vector<PadKey>& out);
    void Type(char ch, std::vector<PadKey>& out);

    PadState m_state{};
    std::array<int, PAD_CONTROLS> m_heldKey{};  // the key each held control pressed, 0 none
    int m_pickedAt = -1;  // column of the letter being picked in the name entry, -1 none
};
