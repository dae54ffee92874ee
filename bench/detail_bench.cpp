// The player's window at each detail: a glider at cruise height over a shipped course,
// with the course's gates in the world, the views cycling through sixteen headings.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "gen/generate.h"
#include "letter/letter.h"
#include "object/player.h"
#include "object/worldfile.h"
#include "platform/output.h"
#include "tests/object/player_fake_clock.h"
#include "vga/vga.h"
#include "voxel/detail_render.h"
#include "voxel/detail_tables.h"
#include "voxel/map.h"
#include "voxel/rays.h"
#include "voxel/tables.h"

namespace {

void LoadMeadow()
{
    static bool loaded = false;
    if (loaded)
        return;
    consoleSilent = true;
    InitLandscapeGlobals(160);
    InitLetters();
    ReadWholeFile(KALVEN_SHIPPED_DATA "/OBJECTS");
    ReadWholeFile(KALVEN_SHIPPED_DATA "/MEADOW.OBJ");
    generate(KALVEN_SHIPPED_DATA "/MEADOW.TRN", 9);
    consoleSilent = false;
    loaded = true;
}

// Cruise: 10 world units above the ground under the glider, as a flight starts.
CVector CruisePoint(float x, float y)
{
    const long ground = GetMapHeight(static_cast<long>(64 * x), static_cast<long>(64 * y));
    return CVector(x, y, static_cast<float>(ground / 1024.0) + 10.0f);
}

// Cells the landscape looks at in one frame of the glider's window.
long CellsOfFrame(const CPlayer& p, int detail)
{
    const long x = static_cast<long>(64 * p.m_vPosition.X), y = static_cast<long>(64 * p.m_vPosition.Y);
    const long z = static_cast<long>(1024 * p.m_vPosition.Z);
    const long h = p.m_nScrHorizont;
    if (detail == 1)
        return WalkLandscape(x, y, z, static_cast<long>(p.m_nHeading), h, h, p.m_nScrPos, p.m_nScrWidth, true);
    return DrawDetailLandscapeCounted(x, y, z, static_cast<long>(p.m_nHeading * FINE_STEPS), h, h, p.m_nScrPos,
                                      p.m_nScrWidth, 1);
}

// The window at `detail` with the landscape and objects reaching viewDistance cells.
void DrawWindows(benchmark::State& state, int detail, int viewDistance)
{
    LoadMeadow();
    SetDetail(detail, viewDistance);
    ScopedFakeClock clock;
    FixedHandler handler;
    CPlayer* player = new CPlayer(&handler, GetBRep("glider1"), CruisePoint(0, 0), 160, 0);
    AddObject(player);

    constexpr int VIEWS = 16;
    double cells = 0;
    for (int v = 0; v < VIEWS; ++v) {
        player->m_vPosition = CruisePoint(3.0f * v, -7.0f * v);
        player->m_nHeading = 160.0f * v;
        player->SetOrientation();
        cells += static_cast<double>(CellsOfFrame(*player, detail));
    }
    int view = 0;
    for (auto _ : state) {
        player->m_vPosition = CruisePoint(3.0f * view, -7.0f * view);
        player->m_nHeading = 160.0f * view;
        player->SetOrientation();
        view = (view + 1) % VIEWS;
        clock.now += 19886;
        player->m_nLastFrame = clock.now;
        player->DrawWindow(1);
        benchmark::ClobberMemory();
    }
    const double pixels = static_cast<double>(PageWidth()) * PageHeight();
    state.counters["cells"] = cells / VIEWS;
    state.counters["pixels"] = pixels;
    state.counters["time_per_pixel"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    RemoveAllObject();
    SetDetail(1);
}

void BM_DrawWindowDetail(benchmark::State& state)
{
    DrawWindows(state, static_cast<int>(state.range(0)), VIEW_DISTANCE);
}

// Detail 4 with the view distance setting at D cells.
void BM_DrawWindowViewDistance(benchmark::State& state)
{
    DrawWindows(state, 4, static_cast<int>(state.range(0)));
}

}  // namespace

BENCHMARK(BM_DrawWindowDetail)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawWindowViewDistance)->Arg(150)->Arg(250)->Arg(400)->Unit(benchmark::kMicrosecond);
