// A machine whose clock moves only when told, and a handler holding fixed controls:
// enough to fly a glider step by step in tests and benchmarks.
#pragma once

#include <cmath>
#include <cstdint>

#include "handler/handler.h"
#include "platform/platform.h"

class FakeClockPlatform : public CPlatform {
public:
    uint32_t now = 0;

    void SetGraphicsMode(bool) override {}
    void ShowPage(int) override {}
    uint8_t WaitScanCode() override { return 1; }
    int WaitChar() override { return 13; }
    int PollScanCode() override { return -1; }
    void SetKeyInterrupt(KeyByteFn) override {}
    uint32_t ReadTimerStamp() override { return now; }
    void Sleep(int) override {}
    bool ReadJoystick(int, uint16_t&, uint16_t&, bool&) override { return false; }

    // The smallest whole number of timer clocks that is at least this many seconds, so a
    // step meant to reach a filter's delay really does.
    static uint32_t Stamps(double seconds) { return static_cast<uint32_t>(std::ceil(seconds * 1193181.667)); }
    void Advance(double seconds) { now += Stamps(seconds); }
};

// Installs itself as the machine for as long as it lives.
class ScopedFakeClock : public FakeClockPlatform {
public:
    ScopedFakeClock() : saved(pPlatform) { pPlatform = this; }
    ~ScopedFakeClock() override { pPlatform = saved; }
    ScopedFakeClock(const ScopedFakeClock&) = delete;
    ScopedFakeClock& operator=(const ScopedFakeClock&) = delete;

private:
    CPlatform* saved;
};

class FixedHandler : public CHandler {
public:
    float heading = 0.0f, pitch = 0.0f, thrust = 0.0f;

    int GetControl(float& h, float& p, float& t) override
    {
        h = heading;
        p = pitch;
        t = thrust;
        return 0;
    }
};
