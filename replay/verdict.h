// A recording flown again and judged: what "kalven-tool replay --verify" prints, what the
// tool's other modes and watching say when it does not verify, and what the online hall of
// fame lists or refuses. All judge it with this code.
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

// Called after FlyRecording (finished and fintime as it left them): compares what the
// replay found with the recording. A replay the viewer stopped is judged only by what it
// flew: its checkpoints and its clock readings, not the finishes, frames and checkpoints
// it never reached.
CReplayVerdict JudgeReplay(const CFlightRecording& r, const CReplayPlatform& replay);

// The frame rate the flight was flown at, from its median clock step, in frames per
// second; 0 for a flight of fewer than two frames.
double MedianFrameRate(const CFlightRecording& r);
