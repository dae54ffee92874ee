// kalven-tool replay: a flight recording flown again headless, to verify it, trace it or
// turn it into an animated GIF.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "replay/flight_file.h"
#include "replay/flight_replay.h"
#include "replay/ghost.h"
#include "replay/verdict.h"
#include "object/player.h"
#include "platform/files.h"
#include "platform/output.h"
#include "tools/args.h"
#include "tools/gif.h"
#include "tools/place.h"
#include "tools/tool.h"
#include "tools/verify.h"
#include "main/options.h"
#include "timer/timer.h"

namespace {

// Flies a flight recording again without a screen and reports on it in one of four modes.
// RunReplay settles the mode and its numbers, reads the recording and calls PrepareReplay; the
// trace and GIF modes then put a function in the replay's onFrame, which handles the frames while
// FlyHeadless runs. JudgeReplay gives the verdict on the finished flight. Split times go their own
// way: PrintSplits flies once for each occupied slot and gives no verdict.
constexpr const char* NAME = "replay";
constexpr double PIT_HZ = 1193181.667;  // clock units a second

// One trace line: the frame, the clock, then each slot's glider.
bool TraceFrame(uint32_t frame, uint32_t stamp)
{
    printf("%u %u", frame, stamp);
    for (int slot = 0; slot < 2; ++slot) {
        const CPlayer* p = SlotPlayer(slot);
        // An empty slot adds nothing to the line. Each glider adds seven fields, so a line has 9
        // fields with one glider and 16 with two.
        if (!p)
            continue;
        // Nine significant digits are enough to bring a 32-bit float back from text unchanged, so
        // traces can be compared exactly.
        printf(" %.9g %.9g %.9g %.9g %.9g ", static_cast<double>(p->m_vPosition.X),
               static_cast<double>(p->m_vPosition.Y), static_cast<double>(p->m_vPosition.Z),
               static_cast<double>(p->m_nHeading), static_cast<double>(p->m_nRoll));
        // A glider without a next gate still fills the column, which keeps the number of fields
        // the same from frame to frame.
        if (p->goal)
            printf("%d", static_cast<int>(p->goal->number));
        else
            putchar('-');
        printf(" %d", p->crashed ? 1 : 0);
    }
    putchar('\n');
    return false;
}

// Each player's gate times, the flight flown again for each glider.
int PrintSplits(const CFlightRecording& rec)
{
    for (int slot = 0; slot < 2; ++slot) {
        if (rec.controls[slot].kind == CSlotControl::NOBODY)
            continue;
        // A new track for each slot, so that one player's gates never end up in the other's line.
        CGhostTrack track;
        // Console output is silenced for the flight so that it does not mix with the gate times.
        // The old value is put back, not false, because the console may have been silent already.
        const bool wasSilent = consoleSilent;
        consoleSilent = true;
        FlyTrack(rec, track, slot);
        consoleSilent = wasSilent;
        printf("player %d:", slot + 1);
        if (track.passes.empty())
            printf(" no gate passed");
        for (const CSplitPass& pass : track.passes)
            printf(" gate %d %.2f s", static_cast<int>(pass.gate), static_cast<double>(pass.time));
        putchar('\n');
    }
    return 0;
}

int RunReplay(const ToolArgs& argsIn)
{
    ToolArgs args = argsIn;
    std::string gifPath, fpsArg = "25", scaleArg = "1", fromArg, toArg, problem;
    CoursePlace place;
    if (!TakePlaceOptions(args, place, problem))
        return UsageError(NAME, problem);
    const bool haveGif = TakeOption(args, "--gif", gifPath);
    TakeOption(args, "--fps", fpsArg);
    TakeOption(args, "--scale", scaleArg);
    const bool haveFrom = TakeOption(args, "--from", fromArg);
    const bool haveTo = TakeOption(args, "--to", toArg);
    const bool verify = TakeFlag(args, "--verify");
    const bool trace = TakeFlag(args, "--trace");
    const bool splits = TakeFlag(args, "--splits");
    int detail = 0, viewDistance = 0;  // 0: as recorded
    if (!ParseDetail(args, detail, viewDistance, problem))
        return UsageError(NAME, problem);
    // By now the options above have been taken out of args, so what is left must be the recording
    // alone. An option added later has to be taken before this count.
    if (args.size() != 1 || args[0].starts_with("-"))
        return UsageError(NAME, args.empty() ? "no recording named" : "unexpected argument '" + args.back() + "'");
    // The four flags add up as 0 or 1 each: no mode gives 0, --verify with --gif gives 2, and both
    // are refused.
    if (verify + trace + splits + haveGif != 1)
        return UsageError(NAME, "give exactly one of --verify, --trace, --splits and --gif OUT.gif");
    long fps = 0, scale = 0;
    if (!ParseLong(fpsArg, fps) || fps < 1 || fps > 100)
        return UsageError(NAME, "--fps '" + fpsArg + "' outside 1 to 100");
    if (!ParseLong(scaleArg, scale) || scale < 1 || scale > 8)
        return UsageError(NAME, "--scale '" + scaleArg + "' outside 1 to 8");
    float from = 0, to = 0;
    if ((haveFrom || haveTo) && !haveGif)
        return UsageError(NAME, "--from and --to take a part of the flight for --gif");
    if (haveFrom && (!ParseFloatList(fromArg, 1, &from) || from < 0 || from > 100000))
        return UsageError(NAME, "--from '" + fromArg + "' is no number of seconds");
    // The end is measured against from, so --from must be parsed first. Without --from it is 0,
    // and --to must then be above 0.
    if (haveTo && (!ParseFloatList(toArg, 1, &to) || to <= from || to > 100000))
        return UsageError(NAME, "--to '" + toArg + "' is no number of seconds after --from");

    // A copy goes to EnterCoursePlace, so args[0] stays as the user typed it for the messages
    // below.
    std::string file = args[0];
    if (!EnterCoursePlace(place, {&file, &gifPath}, problem)) {
        fprintf(stderr, "kalven-tool replay: %s\n", problem.c_str());
        return 1;
    }
    CFlightRecording rec;
    std::string error;
    if (!rec.Read(file, error)) {
        fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!PrepareReplay(rec, detail, viewDistance, error)) {
        fprintf(stderr, "%s: %s\n", args[0].c_str(), error.c_str());
        // This hint is added only when the list cannot be opened, a sign that the command runs in
        // the wrong directory.
        if (!OpenDataFile("levels"))
            fprintf(stderr, "no course list \"levels\" here: name the game's data directory with --data-dir DIR\n");
        return 1;
    }

    // Leaves before the replay and its verdict are set up: this mode ends with status 0 whether or
    // not the recording verifies.
    if (splits)
        return PrintSplits(rec);
    CReplayPlatform replay(rec, nullptr);
    CGifWriter gif;
    if (trace) {
        // The replay is captured by reference because lastStamp changes with the flight and must
        // be read anew at each frame.
        replay.onFrame = [&replay](uint32_t frame, int) { return TraceFrame(frame, replay.lastStamp); };
    } else if (haveGif) {
        // What the animation would take, refused before anything is flown.
        const long long width = 320LL * gameOptions.detail * scale, height = width / 4 * 3;
        // At detail 2 and scale 2 a frame is 1280 x 960, or 1228800 pixels.
        if (width * height > MAX_GIF_FRAME_PIXELS) {
            fprintf(stderr, "%s: frames of %lld x %lld pixels are too large (at most %lld pixels): a smaller --scale "
                    "or --detail\n", gifPath.c_str(), width, height, MAX_GIF_FRAME_PIXELS);
            return 1;
        }
        // front() and back() must not be called on an empty vector, so a recording without stamps
        // counts as 0 seconds.
        const double recorded = rec.stamps.empty() ? 0 : ElapsedTime(rec.stamps.front(), rec.stamps.back());
        // An end past the recording is cut to its length: for 90 s recorded, --from 10 --to 30
        // leaves 20 s, or 500 frames at 25 a second, while --from 10 --to 200 leaves 80 s, or 2000
        // frames.
        const double seconds = std::min(recorded, haveTo ? static_cast<double>(to) : recorded) - from;
        if (seconds * static_cast<double>(fps) > MAX_GIF_FRAMES) {
            fprintf(stderr, "%s: %.0f s of flight at %ld frames a second would be more than %d frames: take a part "
                    "of it with --from and --to, or fewer frames with --fps\n", gifPath.c_str(), seconds, fps,
                    MAX_GIF_FRAMES);
            return 1;
        }
        // Opened only after both limits are checked, so a refused animation never gets this far.
        if (!gif.Open(gifPath, static_cast<int>(fps), static_cast<int>(scale))) {
            fprintf(stderr, "cannot write %s: %s\n", gifPath.c_str(), gif.Error().c_str());
            return 1;
        }
        // Seconds become clock units: --from 2 gives 2386363. An end above 4.0e9 units, about 3352
        // s, is held there to fit 32 bits, and without --to the part is open up to UINT32_MAX.
        gif.Part(static_cast<uint32_t>(from * PIT_HZ),
                 haveTo ? static_cast<uint32_t>(std::min(4.0e9, to * PIT_HZ)) : UINT32_MAX);
        // The recorded clock need not begin at 0. Frames are timed from its first stamp, as the
        // limits given to Part carry no such offset.
        const uint32_t first = rec.stamps.empty() ? 0 : rec.stamps[0];
        // first by value: the lambda outlives this block.
        replay.onFrame = [&gif, &replay, first](uint32_t, int page) { return gif.Frame(page, replay.lastStamp - first); };
    }
    // onFrame has to be in place before this call. For --verify none is set here, and the flight
    // only serves the verdict.
    FlyHeadless(rec, replay);
    if (haveGif) {
        // The GIF is closed before the verdict is looked at, so the animation of a recording that
        // does not verify is still finished. If closing fails, no verdict is given.
        if (!gif.Close()) {
            fprintf(stderr, "cannot write %s: %s\n", gifPath.c_str(), gif.Error().c_str());
            return 1;
        }
        printf("%s: %d frames\n", gifPath.c_str(), gif.Frames());
    }
    const CReplayVerdict verdict = JudgeReplay(rec, replay);
    if (verify) {
        fputs(verdict.report.c_str(), stdout);
        return verdict.ok ? 0 : 1;
    }
    // Every mode says what --verify would; the trace keeps standard output to its lines.
    if (verdict.ok)
        return 0;
    // Status 1 here does not mean that output is missing: the trace or the GIF has already been
    // written.
    fprintf(stderr, "%s: the recording does not verify: %s\n", args[0].c_str(), verdict.reason.c_str());
    return 1;
}

// The ranges and defaults in this text repeat those checked in RunReplay; change both together.
const ToolCommand replayCommand(
    "replay", "replay FILE --verify | --trace | --splits | --gif OUT.gif [--fps N] [--scale N] [--from S] [--to S] [--detail N]"
    " [--view-distance D]"
    " [--game-dir DIR] [--data-dir DIR]",
    "On the course files the recording was flown on: flies the flight recording FILE again\n"
    "headless, exactly as recorded. A recording made on other course files is refused,\n"
    "naming the file that differs.\n"
    "  --verify  prints each finished player's time and the checkpoints compared; exit\n"
    "            status 0 only when everything matches the recording.\n"
    "  --trace   one line per frame: the frame number, the clock reading, then for each\n"
    "            player slot with a glider X Y Z HEADING ROLL GATE CRASHED (GATE the next\n"
    "            gate's number or '-', CRASHED 0 or 1).\n"
    "  --splits  each player's gate times: the gate's number and the race time it was\n"
    "            passed at (the last one the finish time).\n"
    "  --gif     the flight as an animated GIF, N frames per second of race time (default\n"
    "            25, 1 to 100), each pixel of the page N x N (default 1) in a 4:3 picture:\n"
    "            320N x 240N, 320DN x 240DN for a flight drawn at detail D. --from S and\n"
    "            --to S take the race time from S to S seconds only. At most 5000 frames\n"
    "            of at most 2560 x 1920 pixels and 256 MB: a larger animation is refused.\n"
    "The flight is drawn at the detail and view distance it was recorded at (its pages\n"
    "are then compared), or at those of --detail N and --view-distance D, as the game's\n"
    "options; the flight itself is the same at any detail. --trace and --gif exit with\n"
    "status 1 (saying why on standard error) when the recording does not verify.",
    RunReplay);

}  // namespace
