/*
 * Times generate on the test course's landscape, with a new seed each iteration.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "gen/generate.h"
#include "platform/output.h"
#include "voxel/map.h"

// One whole course landscape, as a flight start builds it.
static void BM_Generate(benchmark::State& state)
{
    consoleSilent = true;
    const std::string trn = std::string(KALVEN_TEST_DATA) + "/gen/course.TRN";
    uint32_t seed = 1;
    for (auto _ : state) {
        generate(trn.c_str(), seed++);
        benchmark::DoNotOptimize(map.data());
        // Makes the compiler assume the map's cells are read, so their writes must stay.
        benchmark::ClobberMemory();
    }
    consoleSilent = false;
}
BENCHMARK(BM_Generate)->Unit(benchmark::kMillisecond);
