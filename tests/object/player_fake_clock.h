// A machine whose clock moves only when told, and a handler holding fixed controls:
// enough to fly a glider step by step in tests and benchmarks.
#pragma once

#include <cmath>
#include <cstdint>

#include "handler/handler.h"
#include "platform/null_platform.h"

class FakeClockPlatform : public CNullPlatform {
public:
    uint32_t now = 0;

    uint32_t ReadTimerStamp() override { return now; }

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
