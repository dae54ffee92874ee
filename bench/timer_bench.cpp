/*
 * Times ElapsedTime over a fixed span of 1193182 from a moving start.
 */
#include <benchmark/benchmark.h>

#include "timer/timer.h"

static void BM_ElapsedTime(benchmark::State& state)
{
    uint32_t s = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ElapsedTime(s, s + 1193182u));
        ++s;
    }
}
BENCHMARK(BM_ElapsedTime);
