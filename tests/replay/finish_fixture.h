// A finish on the first course of the small test directory, straight into its hall of fame,
// for the tests of what a new entry keeps.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "main/globals.h"
#include "main/highscores.h"
#include "main/levels.h"
#include "platform/scripted/scripted_platform.h"
#include "replay/flight_file.h"

namespace game_test {

// Player one through the finish of the first course in `time` (player two not), typing
// `name` when the hall of fame asks for it.
inline void FinishFirstCourse(ScriptedPlatform& platform, float time, const char* name)
{
    ReadLevels("levels");
    playlevelname = levfnames[0];
    finished[0] = 1;
    fintime[0] = time;
    finished[1] = 0;
    platform.QueueText((std::string(name) + "\r").c_str());
}

// The hall of fame after a flight of one frame; what it said on standard error.
inline std::string HallOfFameErrors()
{
    CFlightRecording flight;
    flight.frames = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    HighScores(&flight);
    testing::internal::GetCapturedStdout();
    return testing::internal::GetCapturedStderr();
}

}  // namespace game_test
