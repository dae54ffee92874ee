// The SQLite store on files in a temporary folder: players, listing and ranks, removal,
// migrations kept across reopening.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/sqlite_store.h"

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("kalven-store-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        store = Open();
        ASSERT_TRUE(store);
        for (const char* id : {"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"}) {
            CCourseRow c;
            c.id = id;
            c.name = id[0] == 'a' ? "FLAT" : "MEADOW";
            c.title = "A course";
            c.filesHash = "f";
            ASSERT_TRUE(store->AddCourse(c));
        }
    }
    void TearDown() override
    {
        store.reset();
        std::filesystem::remove_all(dir);
    }
    std::unique_ptr<CSqliteStore> Open()
    {
        std::string problem;
        auto s = CSqliteStore::Open((dir / "kalven.sqlite").string(), problem);
        EXPECT_TRUE(s) << problem;
        return s;
    }
    int64_t Player(const std::string& name)
    {
        int64_t id = 0;
        EXPECT_TRUE(store->AddPlayer(name, "hash-" + name, 100, id));
        return id;
    }
    CListing List(const std::string& course, int64_t player, double time, const std::string& flight, int64_t when = 1)
    {
        CEntryRow e;
        e.courseId = course;
        e.playerId = player;
        e.time = time;
        e.frameRate = 60;
        e.recording = "rec-" + flight;
        e.flight = flight;
        e.listed = when;
        return store->List(e);
    }

    std::filesystem::path dir;
    std::unique_ptr<CSqliteStore> store;
};

TEST_F(StoreTest, NamesAreUniqueIgnoringCase)
{
    const int64_t id = Player("Ann");
    int64_t other = 0;
    EXPECT_FALSE(store->AddPlayer("aNN", "x", 1, other));
    EXPECT_EQ(store->PlayerByName("ANN")->id, id);
    EXPECT_EQ(store->PlayerById(id)->tokenHash, "hash-Ann");
    EXPECT_FALSE(store->PlayerById(id + 1));
}

TEST_F(StoreTest, TableOrdersByTimeThenWhoWasFirst)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob"), cid = Player("Cid");
    struct Step {
        int64_t player;
        double time;
        const char* flight;
        int rank;
        bool improved;
    };
    const Step steps[] = {
        {ann, 40.0, "a1", 1, true},   // first entry
        {bob, 38.0, "b1", 1, true},   // faster: Ann falls to 2
        {cid, 40.0, "c1", 3, true},   // ties Ann, listed later: below her
        {ann, 41.0, "a2", 2, false},  // slower than her best: nothing changes
        {ann, 37.5, "a3", 1, true},   // faster: replaces her entry
    };
    for (const Step& s : steps) {
        const CListing l = List("aaaaaaaaaaaaaaaa", s.player, s.time, s.flight);
        EXPECT_EQ(l.rank, s.rank) << s.flight;
        EXPECT_EQ(l.improved, s.improved) << s.flight;
    }
    const auto table = store->Table("aaaaaaaaaaaaaaaa", 10);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].player, "Ann");
    EXPECT_EQ(table[0].time, 37.5);
    EXPECT_EQ(table[0].recording, "rec-a3");
    EXPECT_EQ(table[1].player, "Bob");
    EXPECT_EQ(table[2].player, "Cid");
    EXPECT_EQ(table[2].rank, 3);
    EXPECT_TRUE(store->Table("bbbbbbbbbbbbbbbb", 10).empty());
    EXPECT_EQ(store->Table("aaaaaaaaaaaaaaaa", 1).size(), 1u);
}

TEST_F(StoreTest, AFlightBelongsToWhoListedItFirst)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob");
    List("aaaaaaaaaaaaaaaa", ann, 40, "same");
    const CListing stolen = List("aaaaaaaaaaaaaaaa", bob, 40, "same");
    EXPECT_EQ(stolen.owner, "Ann");
    EXPECT_TRUE(store->PlayerEntries(bob).empty());
    EXPECT_TRUE(List("aaaaaaaaaaaaaaaa", ann, 40, "same").owner.empty());
}

TEST_F(StoreTest, PlayerEntriesCarryTheirRankOnEachCourse)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob");
    List("aaaaaaaaaaaaaaaa", bob, 30, "b1");
    List("aaaaaaaaaaaaaaaa", ann, 35, "a1");
    List("bbbbbbbbbbbbbbbb", ann, 50, "a2");
    const auto mine = store->PlayerEntries(ann);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].courseName, "FLAT");
    EXPECT_EQ(mine[0].rank, 2);
    EXPECT_EQ(mine[1].courseName, "MEADOW");
    EXPECT_EQ(mine[1].rank, 1);
}

TEST_F(StoreTest, RemovalSaysWhatWent)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob");
    List("aaaaaaaaaaaaaaaa", ann, 35, "a1");
    List("bbbbbbbbbbbbbbbb", ann, 50, "a2");
    List("aaaaaaaaaaaaaaaa", bob, 36, "b1");
    const auto one = store->RemoveEntry("aaaaaaaaaaaaaaaa", ann);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].time, 35);
    EXPECT_EQ(store->Table("aaaaaaaaaaaaaaaa", 10)[0].rank, 1);
    EXPECT_TRUE(store->RemoveEntry("aaaaaaaaaaaaaaaa", ann).empty());
    const auto all = store->RemovePlayer(ann);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].courseName, "MEADOW");
    EXPECT_FALSE(store->PlayerByName("Ann"));
    // The removed player's flights are free for their real owner.
    EXPECT_TRUE(List("aaaaaaaaaaaaaaaa", bob, 35, "a1").owner.empty());
}

TEST_F(StoreTest, EverythingSurvivesReopening)
{
    const int64_t ann = Player("Ann");
    List("aaaaaaaaaaaaaaaa", ann, 35, "a1");
    store->PutBlob("h1", "flight", std::string("kalven\0bytes", 12));
    store->PutBlob("h1", "flight", "other");  // the first copy stays
    store.reset();
    store = Open();
    EXPECT_EQ(store->SchemaVersion(), 1);
    EXPECT_EQ(store->Table("aaaaaaaaaaaaaaaa", 10).size(), 1u);
    EXPECT_EQ(*store->GetBlob("h1"), std::string("kalven\0bytes", 12));
    EXPECT_FALSE(store->GetBlob("h2"));
    EXPECT_EQ(store->Courses().size(), 2u);
    CCourseRow again;
    again.id = "aaaaaaaaaaaaaaaa";
    EXPECT_FALSE(store->AddCourse(again));
}

TEST_F(StoreTest, HostileTextIsOnlyData)
{
    const int64_t id = Player("x'); DROP TABLE players;--");
    EXPECT_EQ(store->PlayerById(id)->name, "x'); DROP TABLE players;--");
    EXPECT_FALSE(store->PlayerByName("' OR '1'='1"));
}

}  // namespace
