/*
 * Times readcolors on a colour file written once to a per-process temporary directory, so the
 * timed loop holds only the reading.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "main/colors.h"

// A colour file as a course ships it: the eight landscape ramps, the font, shape ramps.
static std::string TypicalColorFile()
{
    std::string s = "0:0,0,0\r\n36:40,40,60\r\n170:90,90,90\r\n196:250,250,200\r\n";
    char line[64];
    for (int v = 0; v < 8; ++v) {
        // Ramp v = 0 runs from 64 to 71 and v = 7 from 120 to 127, leaving no gaps.
        snprintf(line, sizeof line, "%d:%d,30,10\r\n>%d:%d,200,90\r\n", 64 + 8 * v, 10 + 5 * v,
                 71 + 8 * v, 120 + 10 * v);
        s += line;
    }
    for (int ramp = 128; ramp < 256; ramp += 32) {
        snprintf(line, sizeof line, "%d:20,20,40\r\n>%d:220,200,250\r\n", ramp, ramp + 31);
        s += line;
    }
    return s;
}

static void BM_ReadColors(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kalven-bench-colors-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "COURSE.COL";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first read.
    std::ofstream(file, std::ios::binary) << TypicalColorFile();
    for (auto _ : state) {
        readcolors(file.c_str());
        benchmark::DoNotOptimize(colors.data());
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ReadColors);
