// The routes for running the service: the readiness check and the Prometheus counters.
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

class Operations : public ServerRun {};

TEST_F(Operations, ReadyWhileTheDatabaseAnswersAndCountingWhatWasDone)
{
    // Served beside the browser build, whose files answer the paths nothing else takes.
    Stop();
    fs::create_directories(dir / "site");
    std::ofstream(dir / "site" / "index.html") << "<!doctype html><title>Kalven</title>\n";
    Start({"--web", (dir / "site").string()});
    EXPECT_EQ(Get("/").status, 200);
    const COnlineReply health = Get("/healthz");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body, "ok\n");
    const std::string ann = Register("Ann");
    EXPECT_EQ(Submit(ann, FlatFlight(20))["status"], "listed");
    CFlightRecording faked = Parse(FlatFlight(30));
    faked.keyBytes.at(0).frame += 3;
    EXPECT_EQ(Submit(ann, Bytes(faked))["status"], "refused");
    Get("/api/v1/courses/0000000000000000");  // unknown: a 4xx

    const COnlineReply m = Get("/metrics");
    ASSERT_EQ(m.status, 200);
    for (const char* line : {"kalven_verifications_total{verdict=\"listed\"} 1\n",
                             "kalven_verifications_total{verdict=\"refused\"} 1\n", "kalven_database_up 1\n",
                             "# TYPE kalven_http_request_duration_seconds histogram\n"})
        EXPECT_NE(m.body.find(line), std::string::npos) << line << " missing from\n" << m.body;
    // The requests before this one are counted (each once it was answered: the last of
    // them perhaps not yet).
    const size_t at = m.body.find("kalven_http_request_duration_seconds_count ");
    ASSERT_NE(at, std::string::npos);
    const int counted = std::stoi(m.body.substr(at + 43));
    EXPECT_GE(counted, 5);
    EXPECT_LE(counted, 6);
    EXPECT_EQ(m.body.find("kalven_queue_jobs"), std::string::npos) << "SQLite keeps no queue";
}

}  // namespace
}  // namespace server_test
