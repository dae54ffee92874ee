#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "gen/generate.h"
#include "object/brep.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "platform/output.h"
#include "tools/ground.h"
#include "tools/placement.h"
#include "voxel/map.h"

namespace {

// The alpine course's landscape, generated once for all the designer's queries.
void GenerateAlps()
{
    static bool done = false;
    if (done)
        return;
    consoleSilent = true;
    generate(KALVEN_SHIPPED_DATA "/ALPS.TRN", 17);
    consoleSilent = false;
    done = true;
}

}  // namespace

// "kalven-tool ground" for 10,000 points spread over the map and beyond its edges.
static void BM_GroundPoints(benchmark::State& state)
{
    GenerateAlps();
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i < 10000; ++i)
        points.emplace_back(static_cast<float>(i % 100) * 7.3f - 300.0f, static_cast<float>(i / 100) * 9.1f - 400.0f);
    std::string out;
    for (auto _ : state) {
        out.clear();
        for (const auto& [x, y] : points)
            AppendGroundLine(out, "p", x, y);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_GroundPoints)->Unit(benchmark::kMillisecond);

// "kalven-tool gates" for a route of 20 waypoints round the start, each free to move
// N units: 8 as most shipped gates are, 20 the most a waypoint may ask for.
static void BM_GatesRoute(benchmark::State& state)
{
    GenerateAlps();
    static bool read = false;
    if (!read) {
        ReadWholeFile(KALVEN_SHIPPED_DATA "/OBJECTS");
        read = true;
    }
    const CBRep* shape = GetBRep("gate1");
    GateGeometry g;
    std::string problem;
    if (!shape || !GateGeometryOf(*shape, g, problem)) {
        state.SkipWithError("no gate1 in the shipped shapes");
        return;
    }
    std::vector<Waypoint> route(20);
    for (size_t i = 0; i < route.size(); ++i) {
        const double a = static_cast<double>(i) * 2 * 3.14159265358979 / 20;
        route[i].x = 130 * std::sin(a);
        route[i].y = -130 + 130 * std::cos(a + 3.14159265358979);
        route[i].fit = static_cast<double>(state.range(0));
    }
    for (auto _ : state) {
        double sum = 0;
        for (size_t i = 0; i < route.size(); ++i) {
            double dx = 0, dy = 0;
            if (RouteDirection(route, i, dx, dy, problem))
                sum += PlaceGate(route[i], dx, dy, g).z;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GatesRoute)->Arg(8)->Arg(20)->Unit(benchmark::kMillisecond);
