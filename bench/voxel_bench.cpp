// The landscape renderer over a course-like map, seen from a glider at cruise height.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/output.h"
#include "voxel/map.h"
#include "voxel/rays.h"
#include "voxel/render.h"
#include "voxel/tables.h"

namespace {

// A course-like landscape: midpoint-displacement hills on the torus, heights 0 to 1023
// with a light level from the slope and a vegetation class from the height. Deterministic.
void MakeCourseMap()
{
    std::vector<int32_t> h(MAP_CELLS, 0);
    uint32_t seed = 12345;
    auto rnd = [&](int32_t range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(2 * range + 1)) - range;
    };
    auto at = [&](int r, int c) -> int32_t& { return h[(r & 511) * 512 + (c & 511)]; };
    int32_t range = 24000;
    for (int step = 512; step > 1; step /= 2, range = range * 55 / 100) {
        const int half = step / 2;
        for (int r = 0; r < 512; r += step)
            for (int c = 0; c < 512; c += step)
                at(r + half, c + half) =
                    (at(r, c) + at(r + step, c) + at(r, c + step) + at(r + step, c + step)) / 4 + rnd(range);
        for (int r = 0; r < 512; r += half)
            for (int c = (r / half) % 2 == 0 ? half : 0; c < 512; c += step)
                at(r, c) =
                    (at(r - half, c) + at(r + half, c) + at(r, c - half) + at(r, c + half)) / 4 + rnd(range);
    }
    const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    const int64_t low = *lo, span = std::max<int64_t>(1, *hi - *lo);
    for (int r = 0; r < 512; ++r) {
        for (int c = 0; c < 512; ++c) {
            const int height = static_cast<int>((at(r, c) - low) * 800 / span);
            const int slope = static_cast<int>((at(r, c) - at(r, c + 1)) * 800 / span);
            map[r * 512 + c] = PackCell(height, std::clamp(3 + slope, 0, 7), std::min(height / 128, 7));
        }
    }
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
