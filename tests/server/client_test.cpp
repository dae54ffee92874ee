// The client's submission against a server that queues its verifications: it asks again
// at the address the server gives until the verdict comes, and gives up at its time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <thread>

#include "online/client.h"

namespace {

// Runs an HTTP server on its own thread that answers a submission with 202 and a poll address,
// then answers polls there with 202 until the verdict is due. The tests submit through
// OnlineSubmit and differ in how many polls the verdict takes and how long the client may wait.
class QueueingServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.Post("/api/v1/submissions", [](const httplib::Request&, httplib::Response& res) {
            res.status = 202;
            res.set_content(R"({"status":"queued","poll":"/api/v1/submissions/0123456789abcdef0123456789abcdef"})",
                            "application/json");
        });
        server.Get(R"(/api/v1/submissions/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
            EXPECT_EQ(req.get_header_value("Authorization"), "Bearer 1.token");
            // With 3, the first two polls answer "running" and the third carries the verdict.
            if (++polls < pollsBeforeVerdict) {
                res.status = 202;
                res.set_content(R"({"status":"running"})", "application/json");
                return;
            }
            res.set_content(R"({"status":"listed","rank":3})", "application/json");
        });
        // Bound before the thread starts, so the tests have a port to use once SetUp returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    void TearDown() override
    {
        // Stopping comes first: listen_after_bind returns only then, and join would otherwise wait
        // forever.
        server.stop();
        thread.join();
    }

    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Atomic because the handler counts on the server's threads while the test reads it.
    std::atomic<int> polls{0};
    int pollsBeforeVerdict = 3;
};

TEST_F(QueueingServer, TheVerdictIsAskedForUntilItComes)
{
    const COnlineReply r = OnlineSubmit("http://127.0.0.1:" + std::to_string(port), "kalven-flight 1\n", "1.token", 20);
    EXPECT_EQ(r.status, 200);
    EXPECT_NE(r.body.find("\"rank\":3"), std::string::npos) << r.body;
    EXPECT_EQ(polls, 3);
}

TEST_F(QueueingServer, NoVerdictInTimeIsNoAnswer)
{
    // Set before the submission, while no handler is reading it.
    pollsBeforeVerdict = 1000;
    const COnlineReply r = OnlineSubmit("http://127.0.0.1:" + std::to_string(port), "kalven-flight 1\n", "1.token", 1);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.Reason().find("no verdict within 1 s"), std::string::npos) << r.Reason();
}

}  // namespace
