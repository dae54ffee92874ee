// The landscape renderer over a course-like map, seen from a glider at cruise height.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "gen/generate.h"
#include "platform/output.h"
#include "voxel/map.h"
#include "voxel/rays.h"
#include "voxel/render.h"
#include "voxel/tables.h"

namespace {

// The landscape of a shipped course, generated as a flight start makes it.
void MakeCourseMap()
{
    generate(KALVEN_SHIPPED_DATA "/ALPS.TRN", 17);
}

struct View {
    long x, y, height, ray;
};

// Sixteen gliders at cruise height over the course (6 world units above the ground under
// them, and at least 40,000 cell units up, so that most rays walk their full length), in
// sixteen headings, the axes among them. Frames cycle through them.
const std::vector<View>& Views()
{
    static std::vector<View> views;
    if (views.empty()) {
        consoleSilent = true;
        InitLandscapeGlobals(160);
        MakeCourseMap();
        for (int i = 0; i < 16; ++i) {
            const long x = 64 * (37 + 61 * i) + 17, y = 64 * (211 + 29 * i) + 40;
            const long ground = GetMapHeight(x, y);
            views.push_back({x, y, std::max(ground, 40000L) + 6 * 1024, 160L * i});
        }
    }
    return views;
}

// Cells entered in the per-ray tables per frame, averaged over the views.
double CellsPerFrame(long pos, long width)
{
    long cells = 0;
    for (const View& v : Views())
        cells += WalkLandscape(v.x, v.y, v.height, v.ray, 150, 116, pos, width, true);
    return static_cast<double>(cells) / static_cast<double>(Views().size());
}

void SetFlags(bool depth)
{
    bZActive.fill(depth ? 1 : 0);
}

void BM_ViewTables(benchmark::State& state)
{
    consoleSilent = true;
    for (auto _ : state)
        InitLandscapeGlobals(160);
    benchmark::DoNotOptimize(dist_tab.data());
}

void BM_Walkers(benchmark::State& state)
{
    const auto& views = Views();
    SetFlags(false);
    size_t i = 0;
    for (auto _ : state) {
        const View& v = views[i++ % views.size()];
        WalkLandscape(v.x, v.y, v.height, v.ray, 150, 116, 0, 160, false);
    }
    state.counters["cells"] = CellsPerFrame(0, 160);
}

void RunFrames(benchmark::State& state, bool depth, bool split)
{
    const auto& views = Views();
    SetFlags(depth);
    size_t i = 0;
    for (auto _ : state) {
        const View& v = views[i++ % views.size()];
        if (split) {
            DrawLandscape(v.x, v.y, v.height, v.ray, 150, 116, 0, 79, 1);
            DrawLandscape(v.y, v.x, v.height, 2560 - v.ray, 116, 150, 81, 79, 1);
        } else {
            DrawLandscape(v.x, v.y, v.height, v.ray, 150, 116, 0, 160, 1);
        }
    }
    state.counters["cells"] = split ? 2 * CellsPerFrame(0, 79) : CellsPerFrame(0, 160);
}

void BM_DrawLandscape(benchmark::State& state) { RunFrames(state, false, false); }
void BM_DrawLandscapeDepth(benchmark::State& state) { RunFrames(state, true, false); }
void BM_DrawLandscapeSplit(benchmark::State& state) { RunFrames(state, false, true); }

}  // namespace

BENCHMARK(BM_ViewTables)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Walkers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLandscape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLandscapeDepth)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawLandscapeSplit)->Unit(benchmark::kMicrosecond);
