// The browser build's frame benchmark: the frame of BM_Frame (bench/frame_loop.h) in
// wasm, built with the game's own options. Prints the microseconds per frame of five runs
// of at least a second each and their median, as "frame_us MEDIAN".
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

#include "bench/frame_loop.h"

namespace {
using Clock = std::chrono::steady_clock;

double MicrosecondsPerFrame(CFrameLoop& loop, double seconds)
{
    const auto start = Clock::now();
    long frames = 0;
    std::chrono::duration<double> spent{};
    do {
        for (int i = 0; i < 100; ++i)
            loop.Frame();
        frames += 100;
        spent = Clock::now() - start;
    } while (spent.count() < seconds);
    return spent.count() * 1e6 / static_cast<double>(frames);
}
}  // namespace

int main()
{
    CFrameLoop loop;
    if (!loop.Start("/game", false)) {
        fprintf(stderr, "kalven-frame-bench: no test course directory\n");
        return 1;
    }
    MicrosecondsPerFrame(loop, 0.3);  // warm-up: the engine's optimising tier
    std::array<double, 5> runs{};
    for (double& r : runs) {
        r = MicrosecondsPerFrame(loop, 1.0);
        printf("run %.1f us\n", r);
    }
    loop.Stop();
    std::sort(runs.begin(), runs.end());
    printf("frame_us %.1f\n", runs[runs.size() / 2]);
    return 0;
}
