/*
 * Turns the command line's words into a checked recording and flies it in the window.
 * PrepareReplay uses NamesEntry to choose between a file and a hall-of-fame entry, then reads the
 * recording and checks its course. WatchReplay flies it as often as the viewer jumps back and
 * judges the last pass.
 */
#include "replay/watch.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "main/console.h"
#include "replay/flight_replay.h"
#include "main/game.h"
#include "main/levels.h"
#include "replay/replays.h"
#include "replay/verdict.h"
#include "platform/files.h"

bool NamesEntry(const std::string& what, std::string& course, int& entry)
{
    struct stat st {};
    // The last colon splits the name, so A:B:3 is entry 3 of course A:B. An existing file of the
    // same name wins over the entry.
    const size_t colon = what.rfind(':');
    if (stat(what.c_str(), &st) == 0 || colon == std::string::npos || colon == 0)
        return false;
    const std::string number = what.substr(colon + 1);
    char* end = nullptr;
    const long n = std::strtol(number.c_str(), &end, 10);
    // For 3x strtol stops at the x and for abc at the a, so *end is not the terminator and both
    // are turned down.
    if (number.empty() || *end != '\0' || n < 1 || n > HALL_OF_FAME_ENTRIES)
        return false;
    // Both outputs are already set when a slash in the course makes the result false, so callers
    // may use them only after true.
    course = what.substr(0, colon);
    entry = static_cast<int>(n);
    return course.find('/') == std::string::npos;
}

bool NamesNoEntry(const std::string& what, std::string& problem)
{
    struct stat st {};
    const size_t colon = what.rfind(':');
    std::string course;
    int entry = 0;
    // NamesEntry comes last: what gets that far has the form of an entry, and its refusal means
    // that the number is bad. Names with a slash are left to be treated as paths.
    if (stat(what.c_str(), &st) == 0 || colon == std::string::npos || colon == 0 ||
        what.find('/') != std::string::npos || NamesEntry(what, course, entry))
        return false;
    problem = what + ": no such file, and no entry of " + what.substr(0, colon) +
              "'s hall of fame: its entries are " + what.substr(0, colon) + ":1 to " + what.substr(0, colon) + ":" +
              std::to_string(HALL_OF_FAME_ENTRIES);
    return true;
}

bool PrepareReplay(const std::string& what, CFlightRecording& recording, std::string& problem)
{
    std::string course, path = what;
    int entry = 0;
    const bool isEntry = NamesEntry(what, course, entry);
    if (isEntry) {
        FinishInterruptedSaves();  // the entry's recording as its table says
        path = ReplayPath(course, entry);
        struct stat st {};
        // Tested before Read so that the message can name the entry and not just a file that won't
        // open.
        if (stat(path.c_str(), &st) != 0) {
            problem = "entry " + std::to_string(entry) + " of " + course + "'s hall of fame has no recording (" +
                      path + ")";
            return false;
        }
    }
    if (!recording.Read(path, problem))
        return false;
    ReadCourseLists();
    if (!CheckRecordedCourse(recording, problem)) {
        // The course check's message gets the path put in front here, while a failure of Read is
        // passed on as it came.
        problem = path + ": " + problem;
        return false;
    }
    return true;
}

int WatchReplay(const CFlightRecording& recording)
{
    cursoroff();
    InitializeGame();
    // A jump back flies the recording again from its start, undrawn up to where it lands;
    // the viewer's speed and pause go on as they were.
    std::optional<CReplayPlatform> replay;
    double speed = 1, seekTo = -1;
    bool paused = false;
    for (;;) {
        // emplace destroys the previous pass's platform and builds a new one, so counts and
        // mismatches start afresh. What must survive a jump is copied out below first.
        replay.emplace(recording, pPlatform);
        replay->speed = speed;
        replay->paused = paused;
        replay->seekTo = seekTo;
        FlyRecording(recording, *replay);
        // Stopping wins over a jump back asked for in the same pass.
        if (!replay->restart || replay->stopped)
            break;
        speed = replay->speed;
        paused = replay->paused;
        seekTo = replay->restartTo;
    }
    DestroyGame();
    cursoron();
    // The optional lives outside the loop, so the last pass's platform is still there to be judged
    // after the game is torn down.
    const CReplayVerdict verdict = JudgeReplay(recording, *replay);
    if (!verdict.ok) {
        printf("Replay: the recording does not verify: %s\n", verdict.reason.c_str());
        return 1;
    }
    if (replay->stopped)
        printf("Replay: stopped at frame %u of %u, %u checkpoints as recorded\n", replay->frames, recording.frames,
               replay->checksCompared);
    else
        printf("Replay: %u frames, %u checkpoints, all as recorded\n", replay->frames, replay->checksCompared);
    return 0;
}
