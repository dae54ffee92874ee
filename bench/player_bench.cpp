#include <benchmark/benchmark.h>

#include "object/player.h"
#include "tests/object/player_fake_clock.h"
#include "tests/object/player_shape.h"
#include "voxel/map.h"

// One flight-model step of a glider in a full turn at speed, a frame's worth of time apart.
static void BM_PlayerMove(benchmark::State& state)
{
    ScopedFakeClock clock;
    map.fill(0);
    FixedHandler handler;
    handler.heading = 1.0f;
    handler.pitch = 0.25f;
    handler.thrust = 1.0f;
    CPlayer player(&handler, nullptr, CVector(100, 100, 30), 160, 0);
    for (auto _ : state) {
        clock.now += 16667;  // about 70 frames per second
        player.Move();
        benchmark::DoNotOptimize(player.m_vPosition);
    }
}
BENCHMARK(BM_PlayerMove);

// Projecting and filling one face-on square of 160 x 100 pixels.
static void BM_DrawObjectSquare(benchmark::State& state)
{
    FixedHandler handler;
    CPlayer player(&handler, nullptr, CVector(), 160, 0);
    TestLook shape;
    shape.AddPolygon(AddRectangle(shape, player, 80, 240, 83, 183, 10.0f), 100);
    CObject obj;
    obj.m_pCurLook = shape.Build();
    for (int x = 80; x < 240; ++x)
        for (int row = 83; row < 183; ++row)
            ZBufBottom(x)[-row] = 32767;
    for (auto _ : state) {
        player.DrawObject(1, &obj);  // equal depths pass again: every pixel is written
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawObjectSquare);
