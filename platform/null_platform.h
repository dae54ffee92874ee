// The machine when there is none (the tool, most tests): no screen to show, nobody at the
// keys, a clock that stands still, no joystick. pPlatform points to it whenever no other
// platform is installed, so the game never asks whether there is one. Every wait ends at
// once as Esc (or Enter, for typed characters) would end it; the text screen's cells are
// kept as on any platform. Fakes of the tests derive from it and override what they need.
#pragma once

#include "platform/platform.h"

class CNullPlatform : public CPlatform {
public:
    void SetGraphicsMode(bool) override {}
    void ShowPage(int) override {}
    uint8_t WaitScanCode() override { return 1; }
    int WaitChar() override { return 13; }
    int PollScanCode() override { return 1; }
    void SetKeyInterrupt(KeyByteFn) override {}
    uint32_t ReadTimerStamp() override { return 0; }
    void Sleep(int) override {}
    bool ReadJoystick(int, uint16_t&, uint16_t&, bool&) override { return false; }
};

// The platform pPlatform points to when no other is installed.
extern CNullPlatform nullPlatform;
