#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/screen_image.h"
#include "vga/vga.h"

#ifdef KALVEN_HAVE_SDL
#include "platform/sdl/sdl_platform.h"
#endif

namespace {

// A page of every palette index and a full palette, as a flight frame would have.
void FillPage(int page)
{
    for (int c = 0; c < 256; ++c)
        SetColor(c, c, 255 - c, (c * 4) & 255);
    for (int c = 0; c < PAIR_COUNT; ++c) {
        uint16_t* column = PagePairColumn(page, c);
        for (int row = 0; row < SCREEN_HEIGHT; ++row)
            column[row] = static_cast<uint16_t>((c + row) * 0x0101);
    }
}

// The conversion alone: page memory through the palette into screen-order pixels.
void BM_PageToRgb(benchmark::State& state)
{
    FillPage(1);
    std::vector<uint32_t> rgb(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (auto _ : state) {
        PageToRgb(1, rgb.data());
        benchmark::DoNotOptimize(rgb.data());
    }
}
BENCHMARK(BM_PageToRgb);

#ifdef KALVEN_HAVE_SDL
// One presentation of a flight page: conversion, texture upload, stretched copy into the
// 1280 x 960 window, present. Runs on SDL's dummy video driver unless one is chosen.
void BM_Present(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlPlatform platform{CSdlSettings{}};
    if (!platform.Ok()) {
        state.SkipWithError("SDL video could not start");
        return;
    }
    FillPage(0);
    visiblePage = 0;
    platform.SetGraphicsMode(true);
    for (auto _ : state)
        platform.PresentPage();
}
BENCHMARK(BM_Present);
#endif

}  // namespace
