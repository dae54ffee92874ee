// One whole two-player frame as the flight loop makes it (see bench/frame_loop.h).
#include <benchmark/benchmark.h>

#include "bench/frame_loop.h"

static void Frame(benchmark::State& state, bool recorded, int ghosts = 0, bool splits = false)
{
    CFrameLoop loop;
    if (!loop.Start(KALVEN_TEST_DATA "/game", recorded, ghosts, splits)) {
        state.SkipWithError("no test course directory");
        return;
    }
    for (auto _ : state)
        loop.Frame();
    loop.Stop();
}
static void BM_Frame(benchmark::State& state)
{
    Frame(state, false);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

static void BM_FrameRecorded(benchmark::State& state)
{
    Frame(state, true);
}
BENCHMARK(BM_FrameRecorded)->Unit(benchmark::kMicrosecond);

// The same frame with three ghosts (in their three colours) just ahead and the split times
// shown, a gate passed every lap.
static void BM_FrameThreeGhostsAndSplits(benchmark::State& state)
{
    Frame(state, true, 3, true);
}
BENCHMARK(BM_FrameThreeGhostsAndSplits)->Unit(benchmark::kMicrosecond);

static void BM_FrameSplits(benchmark::State& state)
{
    Frame(state, true, 0, true);
}
BENCHMARK(BM_FrameSplits)->Unit(benchmark::kMicrosecond);

static void BM_FrameThreeGhosts(benchmark::State& state)
{
    Frame(state, true, 3, false);
}
BENCHMARK(BM_FrameThreeGhosts)->Unit(benchmark::kMicrosecond);
