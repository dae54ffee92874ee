// Auto-repeat across screens: a key still held when a new screen begins must not type
// into it (Esc held at the end of a flight would otherwise end the name entry and then
// the game). Repeats of keys pressed on the screen itself go on as the typematic sends
// them.
#pragma once

#include <array>
#include <cstdint>

class CHeldKeys {
public:
    static constexpr int KEYS = 512;  // key numbers 0..511; others are never dropped

    // Called by the event pump for every key event: false for a repeat of a key that was
    // already down when the current screen began, which the screen must not see.
    bool Accept(int key, bool pressed, bool repeat);
    // Called when a screen begins (the text screen cleared, a flight's handler installed
    // or removed): every key down now is held over until it is released.
    void BeginScreen();

private:
    enum : uint8_t { UP, DOWN, HELD_OVER };
    std::array<uint8_t, KEYS> m_state{};
};
