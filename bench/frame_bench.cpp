// One whole two-player frame as the flight loop makes it: every object moves, the last
// page is shown through the scripted platform, both windows are drawn.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <vector>

#include "handler/kbdhandler.h"
#include "replay/flight_recorder.h"
#include "replay/ghost.h"
#include "main/game.h"
#include "main/globals.h"
#include "main/levels.h"
#include "object/player.h"
#include "object/splits.h"
#include "object/world.h"
#include "platform/output.h"
#include "platform/scripted/scripted_platform.h"
#include "vga/vga.h"
#include "voxel/map.h"

// recorded: with the flight recorder listening, as in every normal flight. ghosts: that
// many ghosts (in their three colours) just ahead of the gliders; splits: the split times
// shown, a gate passed every lap of the stretch.
static void Frame(benchmark::State& state, bool recorded, int ghosts = 0, bool splits = false)
{
    ScriptedPlatform platform;
    platform.clockStep = 19886;  // a sixtieth of a second per clock reading
    pPlatform = &platform;
    consoleSilent = true;
    if (chdir(KALVEN_TEST_DATA "/game") != 0) {
        state.SkipWithError("no test course directory");
        return;
    }
    InitializeGame();
    pHandler[0] = keyhandler;
    pHandler[1] = keyhandler2;
    playlevelname = levfnames[0];
    playlevelrandom = levrandom[0];
    StartFlight();
    CFlightRecorder recorder;
    if (recorded)
        recorder.Start();
    const float h = static_cast<float>(GetMapHeight(0, 0) / 1024.0) + 10.0f;
    CPlayer* one = new CPlayer(pHandler[0], GetBRep("glider1"), CVector(2.5f, 0, h), 79, 81);
    AddObject(one);
    CPlayer* two = new CPlayer(pHandler[1], GetBRep("glider2"), CVector(-2.5f, 0, h), 79, 0);
    AddObject(two);
    one->m_nWantedVel = two->m_nWantedVel = 20;  // cruising toward the gates
    std::vector<CGhostTrack> tracks(static_cast<size_t>(ghosts));
    for (int g = 0; g < ghosts; ++g) {
        tracks[g].slot = g & 1;
        tracks[g].samples = {{0.0f, 3.0f * static_cast<float>(g - 1), -12.0f, h, 0.0f, 0.0f}};
        AddObject(new CGhost(tracks[g], g));
    }
    splitBoard.Reset();
    splitBoard.shown = splits;
    splitBoard.reference = {{1, 1.0f}, {2, 2.0f}, {3, 3.0f}};
    int page = 0;
    for (auto _ : state) {
        MoveAllObject();
        SetVisiblePage(page);
        page = (page + 1) & 3;
        one->DrawWindow(page);
        two->DrawWindow(page);
        platform.shownPages.clear();
        if (one->m_vPosition.Y < -35) {  // fly the same stretch again and again
            one->m_vPosition.Y = two->m_vPosition.Y = 0;
            if (splits) {  // and its gates: a split to show each lap
                one->goal = two->goal = nullptr;
                one->FindNextGoal();
                two->FindNextGoal();
            }
        }
    }
    recorder.Stop();
    splitBoard.shown = false;
    StopFlight();
    pHandler[1] = nullptr;
    consoleSilent = false;
    pPlatform = nullptr;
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
