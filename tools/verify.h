// A recording flown again headless, as "kalven-tool replay" and the online hall of fame
// fly it before replay/verdict.h judges it.
#pragma once

#include <string>

#include "replay/flight_file.h"

class CReplayPlatform;

// Called in the data directory the recording was flown in, the course list not yet read:
// reads the course list, checks the recorded course files and starts the game drawing at
// `detail` and `viewDistance` (0: as recorded). False with error ("MEADOW.OBJ differs
// from the recorded course") when the course files do not fit.
bool PrepareReplay(const CFlightRecording& r, int detail, int viewDistance, std::string& error);
// Then: flies the recording headless through `replay` (whose onFrame is called as set).
void FlyHeadless(const CFlightRecording& r, CReplayPlatform& replay);

// The time of the recording's hall-of-fame entry (its entry slot's finish, else the first
// finish); false when nobody finished.
bool EntryTime(const CFlightRecording& r, int& slot, float& time);

