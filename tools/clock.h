// The machine of the tool's headless flights: no screen, no keys, and a clock that moves
// only when the flight advances it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class CToolClock : public CPlatform {
public:
    uint32_t now = 0;  // timer stamps, 1/1193181.667 s

    void SetGraphicsMode(bool) override {}
    void ShowPage(int) override {}
    uint8_t WaitScanCode() override { return 1; }
    int WaitChar() override { return 13; }
    int PollScanCode() override { return -1; }
    void SetKeyInterrupt(KeyByteFn) override {}
    uint32_t ReadTimerStamp() override { return now; }
    void Sleep(int) override {}
    bool ReadJoystick(int, uint16_t&, uint16_t&, bool&) override { return false; }
};
