// The verification queue of the PostgreSQL store: a job is taken by one worker at a time,
// a lease that runs out gives it to another, and only the latest taker's verdict counts.
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "tests/server/store_fixture.h"

namespace {

// Adds to the store fixture what the queue cases share. The jobs are put in the `store` that the
// base SetUp opens, and the entries are for the course SetUp adds under the same id.
class QueueTest : public store_test::StoreTest {
protected:
    CJobRow Queue(const std::string& id, int64_t player)
    {
        CJobRow j;
        j.id = id;
        j.playerId = player;
        // The length is given because the text has a zero byte inside: 13 characters, the zero and
        // 5 more make 19. Built from the literal alone, the string would stop after
        // "kalven-flight" and no case would see whether the store keeps binary bytes.
        j.recording = std::string("kalven-flight\0bytes", 19);
        j.created = 5;
        store->AddJob(j);
        return j;
    }
    // Makes a callback that gives the same verdict whatever listing it is handed. Status and text
    // are captured by value, so it may outlive the arguments.
    static CVerdictOf Says(int status, const std::string& result)
    {
        return [=](const CListing&) { return CVerdict{status, result}; };
    }
    CEntryRow Entry(int64_t player, double time)
    {
        CEntryRow e;
        e.courseId = "aaaaaaaaaaaaaaaa";
        e.playerId = player;
        e.time = time;
        e.recording = "rec";
        e.flight = "f-" + std::to_string(player);
        return e;
    }
};

TEST_P(QueueTest, ALeaseThatRunsOutGivesTheJobToAnotherAndOnlyTheLatestTakerCounts)
{
    const int64_t ann = Player("Ann");
    Queue("job1", ann);
    const auto first = store->TakeJob("w1", 0);  // its lease runs out at once
    ASSERT_TRUE(first);
    EXPECT_EQ(first->recording, std::string("kalven-flight\0bytes", 19));
    // This take succeeds only because the first lease, of length 0, is over already. The lease of
    // 60 taken here outlasts the case, so the next worker gets nothing.
    const auto second = store->TakeJob("w2", 60);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, "job1");
    // Both takers hold a row with the same job id; the attempt, one higher, tells the later take
    // from the earlier.
    EXPECT_EQ(second->attempt, first->attempt + 1);
    EXPECT_FALSE(store->TakeJob("w3", 60)) << "a job under a running lease is nobody else's";
    EXPECT_EQ(store->Job("job1")->state, "verifying");

    const CEntryRow e = Entry(ann, 40);
    // An entry is passed along with the late verdict, so that a verdict wrongly accepted would
    // also show as a row in the table looked at next.
    EXPECT_FALSE(store->FinishJob(*first, &e, Says(422, "{\"late\":1}"))) << "the first taker's lease ran out";
    EXPECT_TRUE(store->Table("aaaaaaaaaaaaaaaa", 10).empty()) << "a lost verdict lists nothing";
    int rank = 0;
    // The callback gets the listing the entry led to, so a verdict's text can be built from the
    // rank. Ann's entry is the only one on the course, hence rank 1.
    EXPECT_TRUE(store->FinishJob(*second, &e, [&](const CListing& l) {
        rank = l.rank;
        return CVerdict{200, "{\"status\":\"listed\"}"};
    }));
    EXPECT_EQ(rank, 1);
    EXPECT_FALSE(store->FinishJob(*second, &e, Says(200, "{}"))) << "a job is judged once";
    const auto done = store->Job("job1");
    EXPECT_EQ(done->state, "done");
    EXPECT_EQ(done->status, 200);
    EXPECT_EQ(done->result, "{\"status\":\"listed\"}");
    EXPECT_EQ(store->Table("aaaaaaaaaaaaaaaa", 10).size(), 1u);
    EXPECT_FALSE(store->TakeJob("w1", 60));
}

// Four threads share one store and empty a queue of 40 jobs. Each job is finished before its
// worker takes another, and the lease of 60 is long enough that no job should come back by running
// out.
TEST_P(QueueTest, WorkersTakingAtOnceTakeEachJobOnce)
{
    const int64_t ann = Player("Ann");
    constexpr int JOBS = 40;
    for (int i = 0; i < JOBS; ++i)
        Queue("job" + std::to_string(i), ann);
    std::mutex lock;
    std::map<std::string, int> taken;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            // Taking is done outside the lock, so the workers really compete for jobs. A worker
            // ends when a take comes back empty.
            while (auto job = store->TakeJob("w" + std::to_string(w), 60)) {
                // Guards the map. The guard lives to the end of the loop body, so FinishJob runs
                // under it too and only the takes overlap.
                std::lock_guard guard(lock);
                ++taken[job->id];
                EXPECT_TRUE(store->FinishJob(*job, nullptr, Says(422, "{}")));
            }
        });
    for (std::thread& t : workers)
        t.join();
    // Forty different ids mean no job was missed, and a count of 1 for each means none was handed
    // out twice; either check alone would let the other mistake pass.
    EXPECT_EQ(taken.size(), size_t{JOBS});
    EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), [](const auto& kv) { return kv.second == 1; }));
    EXPECT_EQ(store->JobCounts()["done"], JOBS);
    EXPECT_EQ(store->JobCounts()["queued"], 0);
}

TEST_P(QueueTest, AJobGivenBackIsTakenAgainAndOldestFirst)
{
    const int64_t ann = Player("Ann");
    // Both jobs carry the same `created` value, so the order expected below is the order they were
    // added in.
    Queue("older", ann);
    Queue("newer", ann);
    const auto job = store->TakeJob("w1", 60);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->id, "older");
    store->ReleaseJob(*job);
    EXPECT_EQ(store->Job("older")->state, "queued");
    const auto again = store->TakeJob("w2", 60);
    // The job given back comes before "newer" again: a release does not send it to the end of the
    // queue.
    EXPECT_EQ(again->id, "older");
    // A release does not set the attempt back, so the row from the first take, still held in
    // `job`, is out of date and its verdict below is turned down.
    EXPECT_EQ(again->attempt, 2);
    EXPECT_FALSE(store->FinishJob(*job, nullptr, Says(422, "{}"))) << "given back: no longer the first taker's";
    EXPECT_FALSE(store->Job("nothing"));
}

// An idle worker's wait, set far longer than any case may take: what a job queued, given
// back or out of lease ends it, whoever did it, and the count of notices moves.
class QueueWaitTest : public QueueTest {
protected:
    // The cases ask for less than 60 seconds, half of this, so a wait that ended merely because
    // its time was up fails the case.
    static constexpr auto LONG_WAIT = std::chrono::seconds(120);
    // Seconds the wait took, `meanwhile` done by another thread once it began.
    double Waited(const std::function<void()>& meanwhile)
    {
        // The count is read before the other thread starts. If the notice comes before the wait
        // has begun, the count already differs from `seen`, and the news is not lost.
        const uint64_t seen = store->JobNotices();
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));  // most likely inside the wait by now
            meanwhile();
        });
        const auto start = std::chrono::steady_clock::now();
        store->AwaitJobNotice(seen, LONG_WAIT);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Joined before returning, as the thread uses `meanwhile` by reference and the caller goes
        // on to look at what it did.
        other.join();
        return took;
    }
    // Ends the store's listening connection as a restart of the database does.
    void DropListener()
    {
        PGconn* c = PQconnectdb(PostgresUri().c_str());
        // The server's list of sessions shows the last statement of an idle one, so the listener
        // is found by its LISTEN text. The channel name ends in the number PostgreSQL gave the
        // test's schema: for 16390 the text is LISTEN "kalven_jobs_16390". Stores in other schemas
        // keep their connections.
        PGresult* r = PQexec(c, ("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE query = 'LISTEN "
                                 "\"kalven_jobs_' || (SELECT oid FROM pg_namespace WHERE nspname = '" +
                                 schema + "') || '\"'")
                                    .c_str());
        EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
        EXPECT_EQ(PQntuples(r), 1) << "one listening connection";
        PQclear(r);
        PQfinish(c);
    }
};

TEST_P(QueueWaitTest, AQueuedJobEndsTheWaitAtOnce)
{
    const int64_t ann = Player("Ann");
    std::unique_ptr<CStore> server = Open();  // another process's, on the same database
    // Filled by one case's `before` and read by its `meanwhile`, so it has to live outside both.
    std::optional<CJobRow> held;
    struct Case {
        const char* what;
        // `before` runs untimed and brings the store to the state wanted; `meanwhile` is what must
        // end the wait, run by the second thread.
        std::function<void()> before, meanwhile;
    };
    const Case cases[] = {
        {"a job queued by a server", [] {}, [&] { Queue("queued", ann); }},
        {"a job given back by another worker",
         [&] {
             const uint64_t seen = store->JobNotices();
             Queue("given back", ann);
             store->AwaitJobNotice(seen, LONG_WAIT);  // its own notice, out of the way
             // Taken through the other store with a lease far longer than the wait, so that the
             // release, and not a lease running out, is what `store` hears of.
             held = server->TakeJob("w2", 600);
             ASSERT_TRUE(held);
         },
         [&] { server->ReleaseJob(*held); }},
        {"a job queued after the listening connection was lost",
         [&] {
             const uint64_t seen = store->JobNotices();
             DropListener();
             store->AwaitJobNotice(seen, LONG_WAIT);  // the loss itself ends a wait: notices may have been missed
             EXPECT_NE(store->JobNotices(), seen);
         },
         [&] { Queue("after the loss", ann); }},
    };
    for (const Case& c : cases) {
        c.before();
        EXPECT_LT(Waited(c.meanwhile), 60) << c.what;
        // The job the notice told of is there to take.
        const std::optional<CJobRow> job = store->TakeJob("w1", 600);
        ASSERT_TRUE(job) << c.what;
        // Finishing the job leaves the queue empty for the next case; a job left over could be
        // taken there in place of the expected one.
        EXPECT_TRUE(store->FinishJob(*job, nullptr, Says(422, "{}"))) << c.what;
    }
}

TEST_P(QueueWaitTest, ALeaseRunningOutEndsTheWait)
{
    Queue("job", Player("Ann"));
    // The lease of 1 is the only thing that can end the wait below, since the second thread does
    // nothing.
    ASSERT_TRUE(store->TakeJob("w2", 1));
    EXPECT_LT(Waited([] {}), 60) << "a job out of lease is queued again without a notice";
    EXPECT_TRUE(store->TakeJob("w1", 600));
}

TEST_P(QueueWaitTest, StoppingEndsEveryWait)
{
    std::vector<std::thread> waiters;
    std::vector<double> took(3);
    const uint64_t seen = store->JobNotices();
    // The vector has its full size before any thread starts, so its elements stay where they are.
    // Each thread writes only its own one, and they are read after the joins, so no lock is
    // needed.
    for (double& t : took)
        waiters.emplace_back([&] {
            const auto start = std::chrono::steady_clock::now();
            store->AwaitJobNotice(seen, LONG_WAIT);
            t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // most likely all waiting by now
    // One call has to end all three waits, with no job queued.
    store->WakeJobWaiters();
    for (std::thread& t : waiters)
        t.join();
    for (double t : took)
        EXPECT_LT(t, 60);
}

// The waiting cases form a suite of their own, although their class derives from QueueTest, and
// need their own instantiation to run.
INSTANTIATE_TEST_SUITE_P(Stores, QueueWaitTest, ::testing::Values("postgresql"), store_test::StoreName);

INSTANTIATE_TEST_SUITE_P(Stores, QueueTest, ::testing::Values("postgresql"), store_test::StoreName);

}  // namespace
