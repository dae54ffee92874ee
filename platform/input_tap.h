// A listener on what the platform hands a flight: the flight recorder sits here while a
// flight it keeps is flown. The game's own readers call it after each reading; with no
// listener (pInputTap null) they do nothing more.
#pragma once

#include <cstdint>

class CInputTap {
public:
    virtual ~CInputTap() = default;
    // Called by ReadTimer with the clock reading the platform returned.
    virtual void Stamp(uint32_t stamp) = 0;
    // Called by KeyInterrupt with each byte the platform delivered.
    virtual void KeyByte(uint8_t byte) = 0;
    // Called by the joystick handler with each reading (ok false: no stick answered).
    virtual void Joystick(bool ok, uint16_t x, uint16_t y, bool button) = 0;
    // Called by SetVisiblePage before the platform shows `page`: one more frame.
    virtual void Frame(int page) = 0;
};

extern CInputTap* pInputTap;
