// One whole two-player frame as the flight loop makes it (see bench/frame_loop.h).
#include <benchmark/benchmark.h>

#include "bench/frame_loop.h"

static void Frame(benchmark::State& state, bool recorded)
{
    CFrameLoop loop;
    if (!loop.Start(KALVEN_TEST_DATA "/game", recorded)) {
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
