// The online hall of fame's verification as the server does it: a child of kalven-server
// started for the job, the recording of a minute of flight at about 10000 frames a second
// read, flown again headless and judged, its verdict read back. Its rate per core is the
// number of one-minute recordings one core verifies a second.
#if defined(KALVEN_SERVER_BIN) && defined(KALVEN_TEST_FLIGHTS)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "server/child.h"
#include "server/launcher.h"

namespace {

namespace fs = std::filesystem;

// The flights made once into a folder of their own.
const fs::path& Flights()
{
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / ("kalven-bench-flights-" + std::to_string(getpid()));
        const std::string cmd = std::string(KALVEN_TEST_FLIGHTS) + " " KALVEN_TEST_DATA "/game " + d.string() +
                                " 1 >/dev/null";
        return system(cmd.c_str()) == 0 ? d : fs::path();
    }();
    return dir;
}

}  // namespace

static void BM_ServerVerifyMinute(benchmark::State& state)
{
    if (Flights().empty()) {
        state.SkipWithError("no test flights");
        return;
    }
    const std::string flight = (Flights() / "minute.flight").string(), result = (Flights() / ("result-" + std::to_string(state.thread_index()))).string();
    for (auto _ : state) {
        fs::remove(result);
        CChildResult r;
        std::string problem;
        if (!RunChild(KALVEN_SERVER_BIN, {"verify", KALVEN_TEST_DATA "/game", KALVEN_TEST_DATA "/game", flight, result},
                      CChildLimits{}, result, r, problem) ||
            r["verdict"] != "listed") {
            state.SkipWithError(("the minute was not listed: " + problem + r["reason"]).c_str());
            break;
        }
    }
    state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerVerifyMinute)->Unit(benchmark::kMillisecond)->UseRealTime();
// Four jobs at once, as a server with --jobs 4 flies them.
BENCHMARK(BM_ServerVerifyMinute)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(4);

// The same with the children forked from a warm launcher, as the server runs them.
static void BM_ServerVerifyMinuteLaunched(benchmark::State& state)
{
    if (Flights().empty()) {
        state.SkipWithError("no test flights");
        return;
    }
    const std::string flight = (Flights() / "minute.flight").string(), result = (Flights() / ("launched-" + std::to_string(state.thread_index()))).string();
    CLauncher launcher(KALVEN_SERVER_BIN);
    for (auto _ : state) {
        fs::remove(result);
        CChildResult r;
        std::string problem;
        bool lost = false;
        if (!launcher.Run({"verify", KALVEN_TEST_DATA "/game", KALVEN_TEST_DATA "/game", flight, result}, CChildLimits{},
                          result, r, problem, lost) ||
            r["verdict"] != "listed") {
            state.SkipWithError(("the minute was not listed: " + problem + r["reason"]).c_str());
            break;
        }
    }
    state.counters["per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerVerifyMinuteLaunched)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ServerVerifyMinuteLaunched)->Unit(benchmark::kMillisecond)->UseRealTime()->Threads(4);

#endif
