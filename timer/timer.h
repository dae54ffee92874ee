// Fine time stamps: unsigned 32-bit counts of 1/1193181.667 s that wrap around.
#pragma once

#include <cstdint>

// Called once at program start and end; the platform's clock needs no setting up.
void InitializeTimer();
void RestoreTimer();
// Called by the flight model and the player's constructor: the current stamp.
uint32_t ReadTimer();
// The reading ReadTimer returned last: the clock of what moves without reading it (a ghost).
extern uint32_t lastTimerStamp;
// Called by the flight model and the race clock: seconds from start to stop, wrap-safe.
float ElapsedTime(uint32_t start, uint32_t stop);
