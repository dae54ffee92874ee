// Flights of the real game for the tests, the benchmarks and the test flights' maker:
// a fresh start of the game, a flight of the first course with the scripted platform, and
// a recorded minute of flight on the flat test course.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "object/world.h"
#include "platform/null_platform.h"
#include "platform/recording.h"
#include "platform/scripted/scripted_platform.h"
#include "replay/flight_recorder.h"
#include "replay/flight_replay.h"
#include "replay/recordings.h"
#include "replay/replays.h"

namespace game_runs {

// One sixtieth of a second in timer units: the scripted clock's step per reading.
constexpr uint32_t FLIGHT_TICK = 19886;

// A fresh run: nothing flown yet, the menu at its start.
inline void ResetGameRun()
{
    hasinitialized = 0;
    oldlevelname = nullptr;
    chooselevel = 0;
    choosehandler = 0;
    editing = 0;
    RemoveAllObject();
}

// One whole run of the game in the current directory: the first course of the list (named
// `course`) flown with thrust from frame `from` for `frames` frames, Esc once it is over, the
// name "T" in its hall of fame; its recording kept as replays/COURSE-01.flight, all earlier
// ones and the course's table removed first.
inline void FlyFirstCourse(const std::string& course, uint32_t from, uint32_t frames)
{
    constexpr uint8_t ENTER = 28, ESC = 1, THRUST_UP = 0x35;
    std::filesystem::remove_all(REPLAYS_DIR);
    std::filesystem::remove(course + ".HI");
    ScriptedPlatform platform;
    const CRecordingsInstalled recordings;
    platform.clockStep = FLIGHT_TICK;
    pPlatform = &platform;
    ResetGameRun();
    platform.QueueScanCode(ENTER);
    platform.QueueKeyBytes({THRUST_UP}, from);
    platform.QueueKeyBytes({THRUST_UP | 0x80}, from + frames);
    platform.QueueKeyBytes({ESC}, 400);
    platform.QueueText("T\r");
    platform.QueueScanCode(ESC);
    RunGame();
    pPlatform = &nullPlatform;
}

// A minute of one glider on the loaded first course at the game's uncapped clock (about
// 8600 frames a second here): thrust, a turn, Esc at the end; a checkpoint every quarter
// second, taken from a first flight that draws just the pages before them.
inline CFlightRecording MinuteFlight()
{
    constexpr uint32_t FRAMES = 516000, CHECK_EVERY = FRAMES / 240;
    CFlightRecording r;
    r.course = levfnames[0];
    r.seed = levrandom[0];
    NoteCourseFiles(r, levfnames[0]);
    r.controls[0].kind = CSlotControl::KEYBOARD1;
    r.frames = FRAMES;
    // A reading at the start and one a frame, 100 to 131 clock units apart.
    uint32_t stamp = 1000, seed = 1;
    for (uint32_t i = 0; i <= FRAMES; ++i) {
        r.stamps.push_back(stamp);
        seed = seed * 1103515245u + 12345u;
        stamp += 100 + (seed >> 27);
    }
    r.keyBytes = {{2, 0x35}, {8600, 0xB5}, {100000, 0x4B}, {104000, 0xCB}, {FRAMES, 0x01}};
    std::set<uint32_t> at = {1, FRAMES};
    for (uint32_t f = CHECK_EVERY; f < FRAMES; f += CHECK_EVERY)
        at.insert(f);
    std::vector<CFlightRecording::Check> checks;
    CReplayPlatform first(r, nullptr);
    first.onFrame = [&](uint32_t frame, int page) {
        if (at.count(frame))
            checks.push_back({frame, PageHash(page), StateHash()});
        return at.count(frame + 1) > 0;
    };
    FlyRecording(r, first);
    r.checks = checks;
    return r;
}

}  // namespace game_runs
