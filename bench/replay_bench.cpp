// Verifying a recorded minute of flight headless, as kalven-tool replay --verify does: one
// glider on the flat test course at about 8600 frames a second (the game's uncapped rate
// here), thrust, a turn, Esc at the end; a checkpoint every quarter second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <set>

#include "replay/flight_recorder.h"
#include "replay/flight_replay.h"
#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "platform/output.h"
#include "platform/recording.h"
#include "timer/timer.h"

namespace {

constexpr double FLIGHT_SECONDS = 60;
constexpr uint32_t FRAMES = 516000;
constexpr uint32_t CHECK_EVERY = FRAMES / 240;

CFlightRecording MinuteFlight()
{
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
    // The checkpoints, from a first flight that draws just the pages before them.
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

}  // namespace

static void BM_ReplayVerify(benchmark::State& state)
{
    consoleSilent = true;
    if (chdir(KALVEN_TEST_DATA "/game") != 0) {
        state.SkipWithError("no test course directory");
        return;
    }
    InitializeGame();
    const CFlightRecording r = MinuteFlight();
    for (auto _ : state) {
        CReplayPlatform replay(r, nullptr);
        FlyRecording(r, replay);
        if (replay.mismatches || replay.ranOut || replay.checksCompared != r.checks.size()) {
            state.SkipWithError("the recording does not verify");
            break;
        }
    }
    state.counters["flight_s"] = FLIGHT_SECONDS;
    consoleSilent = false;
}
BENCHMARK(BM_ReplayVerify)->Unit(benchmark::kMillisecond);

// A jump of the viewer in the same minute: 10 s on from 20 s (the flight flown on,
// undrawn), and 10 s back from the end (flown again from the start to 50 s, undrawn).
static void BM_ReplaySeek(benchmark::State& state)
{
    consoleSilent = true;
    if (chdir(KALVEN_TEST_DATA "/game") != 0) {
        state.SkipWithError("no test course directory");
        return;
    }
    InitializeGame();
    const CFlightRecording r = MinuteFlight();
    const bool back = state.range(0) != 0;
    const uint32_t first = r.stamps.front();
    for (auto _ : state) {
        // Forward: timed from 20 s on (the flight up to there as already watched); back:
        // the whole flight again up to where the jump lands.
        state.PauseTiming();
        CReplayPlatform replay(r, nullptr);
        replay.seekTo = replay.stopAfter = back ? 50 : 30;
        bool timing = back;
        if (back)
            state.ResumeTiming();
        replay.onFrame = [&](uint32_t, int) {
            if (!timing && ElapsedTime(first, replay.lastStamp) >= 20) {
                timing = true;
                state.ResumeTiming();
            }
            return false;
        };
        FlyRecording(r, replay);
        if (!timing)
            state.ResumeTiming();
        if (replay.mismatches) {
            state.SkipWithError("the recording does not verify");
            break;
        }
    }
    consoleSilent = false;
}
BENCHMARK(BM_ReplaySeek)->Arg(0)->Arg(1)->ArgName("back")->Unit(benchmark::kMillisecond);
