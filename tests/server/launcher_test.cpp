// The warm launcher the service forks its children from: the same verdicts as a child
// started for the job, the same limits, and a launcher that goes costs no job.
#include <signal.h>
#include <unistd.h>

#include "server/launcher.h"
#include "server/under_asan.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kalven-launcher-" + std::to_string(getpid()));
        fs::create_directories(dir);
        Put("flat.flight", FlatFlight(40));
        Put("damaged.flight", "KALVEN FLIGHT\nnot a recording\n");
        // Four million clock readings (16 MB once read): no child can read them within a
        // few megabytes, however much room its heap happens to have left.
        CFlightRecording big = Parse(FlatFlight(40));
        for (uint32_t stamp = big.stamps.back(); big.stamps.size() < (1u << 22);)
            big.stamps.push_back(stamp += 14);
        Put("big.flight", Bytes(big));
    }
    void TearDown() override { fs::remove_all(dir); }

    void Put(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Verifies `flight` through the launcher; the result file made afresh each time.
    bool Verify(const std::string& flight, const CChildLimits& limits, CChildResult& result, std::string& problem,
                bool& lost)
    {
        const std::string out = (dir / "result").string();
        fs::remove(out);
        return launcher.Run({"verify", KALVEN_TEST_DATA "/game", KALVEN_TEST_DATA "/game", (dir / flight).string(), out},
                            limits, out, result, problem, lost);
    }

    fs::path dir;
    CLauncher launcher{KALVEN_SERVER_BIN};
};

TEST_F(LauncherRun, SameVerdictAsAChildStartedForTheJob)
{
    for (const char* flight : {"flat.flight", "damaged.flight"}) {
        CChildResult started, forked;
        std::string problem;
        bool lost = true;
        const std::string out = (dir / "started").string();
        fs::remove(out);
        ASSERT_TRUE(RunChild(KALVEN_SERVER_BIN,
                             {"verify", KALVEN_TEST_DATA "/game", KALVEN_TEST_DATA "/game", (dir / flight).string(), out},
                             CChildLimits{}, out, started, problem))
            << problem;
        // Twice: the second child comes from a launcher that has already run a job.
        for (int twice = 0; twice < 2; ++twice) {
            ASSERT_TRUE(Verify(flight, CChildLimits{}, forked, problem, lost)) << problem;
            EXPECT_FALSE(lost);
            EXPECT_EQ(forked, started) << flight;
        }
    }
    CChildResult r;
    std::string problem;
    bool lost = true;
    ASSERT_TRUE(Verify("flat.flight", CChildLimits{}, r, problem, lost));
    EXPECT_EQ(r["verdict"], "listed");
}

// A child stopped at a limit is a refusal with its reason; the launcher goes on.
TEST_F(LauncherRun, LimitsStopTheChildNotTheLauncher)
{
    struct Case {
        const char* what;
        const char* flight;
        CChildLimits limits;
        const char* problem;
    };
    const Case cases[] = {
        {"no wall time", "flat.flight", {30, 768, 0}, "the flight took too long to fly again"},
        {"too little memory", "big.flight", {30, 8, 60}, "the flight could not be flown again"},
    };
    for (const Case& c : cases) {
        if (UNDER_ASAN && c.limits.memoryMB < 768)
            continue;  // no memory limit under AddressSanitizer
        CChildResult r;
        std::string problem;
        bool lost = true;
        EXPECT_FALSE(Verify(c.flight, c.limits, r, problem, lost)) << c.what;
        EXPECT_FALSE(lost) << c.what;
        EXPECT_TRUE(problem.starts_with(c.problem)) << c.what << ": " << problem;
        const pid_t before = launcher.Pid();
        EXPECT_TRUE(Verify("flat.flight", CChildLimits{}, r, problem, lost)) << c.what << ": " << problem;
        EXPECT_EQ(r["verdict"], "listed") << c.what;
        EXPECT_EQ(launcher.Pid(), before) << c.what;
    }
}

// A launcher killed from outside: the job in hand is told lost (the service flies it in a
// child of its own), and the next job starts a new launcher.
TEST_F(LauncherRun, KilledLauncherIsStartedAgain)
{
    CChildResult r;
    std::string problem;
    bool lost = true;
    ASSERT_TRUE(Verify("flat.flight", CChildLimits{}, r, problem, lost)) << problem;
    const pid_t first = launcher.Pid();
    ASSERT_GT(first, 0);
    kill(first, SIGKILL);
    EXPECT_FALSE(Verify("flat.flight", CChildLimits{}, r, problem, lost));
    EXPECT_TRUE(lost);
    EXPECT_TRUE(Verify("flat.flight", CChildLimits{}, r, problem, lost)) << problem;
    EXPECT_FALSE(lost);
    EXPECT_EQ(r["verdict"], "listed");
    EXPECT_NE(launcher.Pid(), first);
}

}  // namespace
}  // namespace server_test
