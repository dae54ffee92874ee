#include <benchmark/benchmark.h>

#include "gen/generate.h"
#include "letter/letter.h"
#include "object/player.h"
#include "object/worldfile.h"
#include "platform/output.h"
#include "tests/object/player_fake_clock.h"
#include "voxel/map.h"
#include "voxel/tables.h"

// A whole one-player window (landscape, objects, instruments) as the flight draws it:
// the small test course, from its start 10 units above the ground, three gates and a
// tower in view.
static void BM_DrawWindow(benchmark::State& state)
{
    ScopedFakeClock clock;
    consoleSilent = true;
    InitLandscapeGlobals(160);
    InitLetters();
    ReadWholeFile(KALVEN_TEST_DATA "/course/OBJECTS");
    ReadWholeFile(KALVEN_TEST_DATA "/course/COURSE.OBJ");
    generate(KALVEN_TEST_DATA "/course/COURSE.TRN", 12345);
    consoleSilent = false;

    FixedHandler handler;
    const float z = static_cast<float>(GetMapHeight(0, 0) / 1024.0) + 10.0f;
    CPlayer* player = new CPlayer(&handler, GetBRep("glider1"), CVector(0, 0, z), 160, 0);
    AddObject(player);
    player->SetOrientation();
    int visible = 0;
    for (auto _ : state) {
        clock.now += 19886;  // a sixtieth of a second: the race clock runs
        player->m_nLastFrame = clock.now;
        player->DrawWindow(1);
        benchmark::ClobberMemory();
    }
    for (CObject* o = pGameWorld; o; o = o->m_pLink)
        visible += o->IsVisible();
    state.counters["objects_in_view"] = visible;
    RemoveAllObject();
}
BENCHMARK(BM_DrawWindow);
