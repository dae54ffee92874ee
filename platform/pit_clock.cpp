#include "platform/pit_clock.h"

namespace {
// The timer's input clock is the NTSC colour burst divided by three: 3579545 / 3 Hz.
constexpr uint64_t PIT_NUMERATOR = 3579545;
constexpr uint64_t PIT_DENOMINATOR = 3;
}  // namespace

uint32_t PitStamp(uint64_t ticks, uint64_t frequency)
{
    // Whole seconds and the rest apart, so no product overflows 64 bits for centuries.
    const uint64_t seconds = ticks / frequency;
    const uint64_t rest = ticks % frequency;
    const uint64_t thirds = seconds * PIT_NUMERATOR + rest * PIT_NUMERATOR / frequency;
    return static_cast<uint32_t>(thirds / PIT_DENOMINATOR);
}
