// A server on PostgreSQL with a verification worker: a submission is answered "queued"
// and its status is asked for until the verdict comes; the game's background sending
// logs "verifying ..." and then the rank.
#include <libpq-fe.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "online/account.h"
#include "online/outbox.h"
#include "tests/server/server_fixture.h"

// POSIX leaves this declaration to the program. It is passed to posix_spawn so that the worker
// gets the test's environment.
extern char** environ;

namespace server_test {
namespace {

using nlohmann::json;

// Runs two processes, the server and a worker, which meet only in the PostgreSQL schema and the
// folders on disk. Both have to be given the same database and the same files folder.
class Queued : public ServerRun {
protected:
    void SetUp() override
    {
        const char* file = getenv("KALVEN_TEST_PG_FILE");
        std::ifstream in(file ? file : "");
        std::getline(in, uri);
        // The base SetUp has not run yet at this point. TearDown still runs after a skip, and the
        // empty `uri` tells it that there is neither server nor schema to clear away.
        if (uri.empty())
            GTEST_SKIP() << "no PostgreSQL cluster: run through ctest, which starts one (server.pg_start)";
        // The base makes the folder, copies the courses and starts a server over SQLite. That
        // server is stopped at once; the folder is what is wanted from it.
        ServerRun::SetUp();
        Stop();
        // A schema of the test's own in the shared cluster.
        schema = "q_" + std::to_string(getpid());
        Cluster("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
        // Inside a URI the equals sign of the option is written %3D. For process 123 this ends in
        // "?options=-csearch_path%3Dq_123", and each connection made with it works in that schema.
        const std::string db = uri + "?options=-csearch_path%3D" + schema;
        // Start puts these after its usual options, so --db stands twice on the command line and
        // the later one, for PostgreSQL, has to count.
        Start({"--db", db, "--files", (dir / "files").string()});
        // Its look at the queue every ten minutes would come long after each case gave up:
        // it takes the jobs as the database tells it of them.
        std::vector<std::string> words = {KALVEN_SERVER_BIN, "worker", "--db", db, "--data-dir",
                                          (dir / "data").string(), "--files", (dir / "files").string(),
                                          "--poll", "600"};
        // The pointers lead into the strings of `words`, which must not change or go away before
        // the spawn. The null pointer marks the end.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        ASSERT_EQ(posix_spawn(&worker, KALVEN_SERVER_BIN, nullptr, nullptr, argv.data(), environ), 0);
    }
    void TearDown() override
    {
        // The worker is waited for, and the server stopped after it, before the schema is dropped:
        // by then neither has a connection using its tables.
        if (worker > 0) {
            kill(worker, SIGTERM);
            waitpid(worker, nullptr, 0);
        }
        if (!uri.empty()) {
            ServerRun::TearDown();
            Cluster("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
        }
    }
    void Cluster(const std::string& sql)
    {
        PGconn* c = PQconnectdb(uri.c_str());
        // Keeps quiet the notice PostgreSQL sends when a schema to be dropped does not exist.
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        PGresult* r = PQexec(c, sql.c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQresultErrorMessage(r);
        PQclear(r);
        PQfinish(c);
    }
    // The verdict of a queued submission, asked for until it comes.
    COnlineReply Verdict(const json& queued)
    {
        COnlineReply r;
        // Status 0 lets the loop begin, and 202 means the verdict is still to come. 1200 rounds of
        // 25 ms give it at least 30 seconds; after that the last reply is returned and the
        // caller's check fails.
        for (int i = 0; i < 1200 && (r.status == 0 || r.status == 202); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            r = Get(queued["poll"].get<std::string>());
        }
        return r;
    }

    std::string uri, schema;
    pid_t worker = 0;
};

TEST_F(Queued, AQueuedSubmissionEndsListedOrRefusedWithTheFrame)
{
    const std::string ann = Register("Ann");
    int status = 0;
    json q = Submit(ann, FlatFlight(20), &status);
    ASSERT_EQ(status, 202) << q;
    EXPECT_EQ(q["status"], "queued");
    EXPECT_EQ(q["course"], "FLAT");
    COnlineReply r = Verdict(q);
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(json::parse(r.body)["rank"], 1);
    EXPECT_EQ(FlatTable().size(), 1u);

    CFlightRecording faked = Parse(FlatFlight(30));
    // Moves the first key event three frames on, so the flight no longer plays out as recorded.
    // The submission is still queued, as the fault shows only when the worker checks it.
    faked.keyBytes.at(0).frame += 3;
    q = Submit(ann, Bytes(faked), &status);
    ASSERT_EQ(status, 202) << q;
    r = Verdict(q);
    EXPECT_EQ(r.status, 422) << r.body;
    const json refusal = json::parse(r.body);
    EXPECT_NE(refusal["reason"].get<std::string>().find("differ: the first at frame"), std::string::npos) << refusal;
    EXPECT_TRUE(refusal.contains("frame"));
    EXPECT_EQ(FlatTable().size(), 1u) << "a refused flight lists nothing";
    EXPECT_EQ(Get("/api/v1/submissions/0123456789abcdef0123456789abcdef").status, 404);
}

TEST_F(Queued, TheGameSendsItsFlightAndLogsTheRankOnceVerified)
{
    const std::string token = Register("Ann");
    const fs::path game = dir / "game";
    fs::create_directories(game);
    std::string problem;
    ASSERT_TRUE(WriteAccount((game / ACCOUNT_FILE).string(), {url, "Ann", token}, problem)) << problem;
    // Account and flight are in the folder before the sender is made, as the folder and the
    // address are all it is given.
    ASSERT_TRUE(PutInOutbox(game.string(), FlatFlight(20)));
    std::string log;
    {
        COnlineSender sender(game.string(), url);
        // The log file may not exist yet; Slurp then gives an empty text and the loop goes on, for
        // about 30 seconds at most.
        for (int i = 0; i < 1200 && log.find("listed: rank") == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            log = Slurp(game / ONLINE_LOG);
        }
    }
    const size_t queued = log.find("queued: verifying on FLAT ..."), listed = log.find("listed: rank 1 on FLAT");
    ASSERT_NE(queued, std::string::npos) << log;
    ASSERT_NE(listed, std::string::npos) << log;
    EXPECT_LT(queued, listed);
    EXPECT_TRUE(fs::is_empty(game / OUTBOX_DIR)) << "a queued flight is the server's";
}

}  // namespace
}  // namespace server_test
