// The verification queue of the PostgreSQL store: a job is taken by one worker at a time,
// a lease that runs out gives it to another, and only the latest taker's verdict counts.
#include <algorithm>
#include <map>
#include <mutex>
#include <thread>

#include "tests/server/store_fixture.h"

namespace {

class QueueTest : public store_test::StoreTest {
protected:
    CJobRow Queue(const std::string& id, int64_t player)
    {
        CJobRow j;
        j.id = id;
        j.playerId = player;
        j.recording = std::string("kalven-flight\0bytes", 19);
        j.created = 5;
        store->AddJob(j);
        return j;
    }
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
    const auto second = store->TakeJob("w2", 60);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->id, "job1");
    EXPECT_EQ(second->attempt, first->attempt + 1);
    EXPECT_FALSE(store->TakeJob("w3", 60)) << "a job under a running lease is nobody else's";
    EXPECT_EQ(store->Job("job1")->state, "verifying");

    const CEntryRow e = Entry(ann, 40);
    EXPECT_FALSE(store->FinishJob(*first, &e, Says(422, "{\"late\":1}"))) << "the first taker's lease ran out";
    EXPECT_TRUE(store->Table("aaaaaaaaaaaaaaaa", 10).empty()) << "a lost verdict lists nothing";
    int rank = 0;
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
            while (auto job = store->TakeJob("w" + std::to_string(w), 60)) {
                std::lock_guard guard(lock);
                ++taken[job->id];
                EXPECT_TRUE(store->FinishJob(*job, nullptr, Says(422, "{}")));
            }
        });
    for (std::thread& t : workers)
        t.join();
    EXPECT_EQ(taken.size(), size_t{JOBS});
    EXPECT_TRUE(std::all_of(taken.begin(), taken.end(), [](const auto& kv) { return kv.second == 1; }));
    EXPECT_EQ(store->JobCounts()["done"], JOBS);
    EXPECT_EQ(store->JobCounts()["queued"], 0);
}

TEST_P(QueueTest, AJobGivenBackIsTakenAgainAndOldestFirst)
{
    const int64_t ann = Player("Ann");
    Queue("older", ann);
    Queue("newer", ann);
    const auto job = store->TakeJob("w1", 60);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->id, "older");
    store->ReleaseJob(*job);
    EXPECT_EQ(store->Job("older")->state, "queued");
    const auto again = store->TakeJob("w2", 60);
    EXPECT_EQ(again->id, "older");
    EXPECT_EQ(again->attempt, 2);
    EXPECT_FALSE(store->FinishJob(*job, nullptr, Says(422, "{}"))) << "given back: no longer the first taker's";
    EXPECT_FALSE(store->Job("nothing"));
}

INSTANTIATE_TEST_SUITE_P(Stores, QueueTest, ::testing::Values("postgresql"), store_test::StoreName);

}  // namespace
