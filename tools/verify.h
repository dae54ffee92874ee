// A recording flown again and judged: what "kalven-tool replay --verify" prints, and what
// the online hall of fame lists or refuses. Both fly it with this code.
#pragma once

#include <cstdint>
#include <string>

#include "replay/flight_file.h"

class CReplayPlatform;

struct CReplayVerdict {
    bool ok = false;       // every time, every checkpoint and the flight's length match
    std::string report;    // the lines --verify prints, each ending in '\n'
    std::string reason;    // not ok: the first thing that differs, one line without its end
    uint32_t firstMismatch = 0;  // the frame of the first checkpoint that differed, or 0
};

// Called in the data directory the recording was flown in, the course list not yet read:
// reads the course list, checks the recorded course files and starts the game drawing at
// `detail` and `viewDistance` (0: as recorded). False with error ("MEADOW.OBJ differs
// from the recorded course") when the course files do not fit.
bool PrepareReplay(const CFlightRecording& r, int detail, int viewDistance, std::string& error);
// Then: flies the recording headless through `replay` (whose onFrame is called as set).
void FlyHeadless(const CFlightRecording& r, CReplayPlatform& replay);

// Called after FlyRecording: compares what the replay found with the recording.
CReplayVerdict JudgeReplay(const CFlightRecording& r, const CReplayPlatform& replay);

// The time of the recording's hall-of-fame entry (its entry slot's finish, else the first
// finish); false when nobody finished.
bool EntryTime(const CFlightRecording& r, int& slot, float& time);

// The frame rate the flight was flown at, from its median clock step, in frames per
// second; 0 for a flight of fewer than two frames.
double MedianFrameRate(const CFlightRecording& r);
