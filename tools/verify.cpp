#include "tools/verify.h"

#include "replay/flight_replay.h"
#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "main/options.h"
#include "platform/output.h"

bool PrepareReplay(const CFlightRecording& r, int detail, int viewDistance, std::string& error)
{
    ReadCourseLists();
    if (!CheckRecordedCourse(r, error))
        return false;
    // The pictures at the recording's detail, so that its page hashes can be compared,
    // unless another is asked for: the flight is the same at any detail.
    gameOptions.detail = detail ? detail : r.detail;
    gameOptions.viewDistance = viewDistance ? viewDistance : r.viewDistance;
    const bool wasSilent = consoleSilent;
    consoleSilent = true;
    InitializeGame();
    consoleSilent = wasSilent;
    return true;
}

void FlyHeadless(const CFlightRecording& r, CReplayPlatform& replay)
{
    const bool wasSilent = consoleSilent;
    consoleSilent = true;
    FlyRecording(r, replay);
    consoleSilent = wasSilent;
}

bool EntryTime(const CFlightRecording& r, int& slot, float& time)
{
    for (const auto& f : r.finishes)
        if (f.slot == r.entrySlot || r.entrySlot < 0) {
            slot = f.slot;
            time = f.time;
            return true;
        }
    return false;
}
