// Verifying a recorded minute of flight headless, as kalven-tool replay --verify does: one
// glider on the flat test course at about 8600 frames a second (the game's uncapped rate
// here), thrust, a turn, Esc at the end; a checkpoint every quarter second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <optional>

#include "replay/flight_recorder.h"
#include "replay/flight_replay.h"
#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "platform/output.h"
#include "platform/recording.h"
#include "tests/support/game_runs.h"
#include "timer/timer.h"

namespace {

constexpr double FLIGHT_SECONDS = 60;

// The recorded minute, the game set up on the flat test course for it; none (the benchmark
// marked failed) without the test course directory.
std::optional<CFlightRecording> MinuteOnTestCourse(benchmark::State& state)
{
    if (chdir(KALVEN_TEST_DATA "/game") != 0) {
        state.SkipWithError("no test course directory");
        return std::nullopt;
    }
    InitializeGame();
    return game_runs::MinuteFlight();
}
}  // namespace

static void BM_ReplayVerify(benchmark::State& state)
{
    consoleSilent = true;
    const std::optional<CFlightRecording> minute = MinuteOnTestCourse(state);
    if (!minute)
        return;
    const CFlightRecording& r = *minute;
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
    const std::optional<CFlightRecording> minute = MinuteOnTestCourse(state);
    if (!minute)
        return;
    const CFlightRecording& r = *minute;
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

// Reading the recorded minute back from its file (unpacking its readings and checking them),
// as every verification does before it flies.
static void BM_ReadMinute(benchmark::State& state)
{
    consoleSilent = true;
    const std::optional<CFlightRecording> minute = MinuteOnTestCourse(state);
    consoleSilent = false;
    if (!minute)
        return;
    const std::string path = "/tmp/kalven-bench-minute-" + std::to_string(getpid()) + ".flight";
    if (!minute->Write(path)) {
        state.SkipWithError("the minute cannot be written");
        return;
    }
    for (auto _ : state) {
        CFlightRecording r;
        std::string error;
        if (!r.Read(path, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.stamps.data());
    }
    unlink(path.c_str());
}
BENCHMARK(BM_ReadMinute)->Unit(benchmark::kMillisecond);
