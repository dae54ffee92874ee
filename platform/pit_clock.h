// The game's time stamps from any monotonic counter: units of 1/1193181.667 s (the PC
// timer's input clock, exactly 3579545/3 Hz), unsigned 32 bits, wrapping.
#pragma once

#include <cstdint>

// Called by the SDL clock: the stamp after `ticks` counts of a counter running at
// `frequency` counts per second. Never decreases while ticks grows (until it wraps).
uint32_t PitStamp(uint64_t ticks, uint64_t frequency);
