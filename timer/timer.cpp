/*
 * Hands out the platform's time stamps, passing each through the input tap when one is installed
 * before remembering and returning it, and turns pairs of stamps into seconds.
 */
#include "timer/timer.h"

#include "platform/input_tap.h"
#include "platform/platform.h"

namespace {
constexpr double PIT_HZ = 1193181.667;
}

uint32_t lastTimerStamp = 0;

void InitializeTimer() {}

void RestoreTimer() {}

uint32_t ReadTimer()
{
    const uint32_t stamp = pPlatform->ReadTimerStamp();
    if (pInputTap)
        pInputTap->Stamp(stamp);
    lastTimerStamp = stamp;
    return stamp;
}

float ElapsedTime(uint32_t start, uint32_t stop)
{
    const uint32_t units = stop - start;  // modulo 2^32: a wrapped stop still follows start
    // The count wraps after 2^32 units, about 3599.6 s, so longer spans come out short by whole
    // wraps.
    return static_cast<float>(static_cast<double>(units) / PIT_HZ);
}
