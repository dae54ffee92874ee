// Both stores, SQLite and PostgreSQL: players, listing and ranks, removal, migrations
// kept across reopening.
#include "server/migrations.h"
#include "server/pg_migrations.h"
#include "tests/server/store_fixture.h"

namespace {

using store_test::StoreTest;

TEST_P(StoreTest, NamesAreUniqueIgnoringCase)
{
    const int64_t id = Player("Ann");
    int64_t other = 0;
    // Differs from the stored name only in case, so it is refused; a lookup in yet another case
    // still finds Ann.
    EXPECT_FALSE(store->AddPlayer("aNN", "x", 1, other));
    EXPECT_EQ(store->PlayerByName("ANN")->id, id);
    EXPECT_EQ(store->PlayerById(id)->tokenHash, "hash-Ann");
    EXPECT_FALSE(store->PlayerById(id + 1));
}

TEST_P(StoreTest, TableOrdersByTimeThenWhoWasFirst)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob"), cid = Player("Cid");
    struct Step {
        int64_t player;
        double time;
        const char* flight;
        int rank;
        bool improved;
    };
    // The order matters, since each rank is the one at that step. At the end the best times are
    // 37.5 for Ann, 38 for Bob and 40 for Cid, which is the table checked below.
    const Step steps[] = {
        {ann, 40.0, "a1", 1, true},   // first entry
        {bob, 38.0, "b1", 1, true},   // faster: Ann falls to 2
        {cid, 40.0, "c1", 3, true},   // ties Ann, listed later: below her
        {ann, 41.0, "a2", 2, false},  // slower than her best: nothing changes
        {ann, 37.5, "a3", 1, true},   // faster: replaces her entry
    };
    for (const Step& s : steps) {
        // Every step is listed with the same time stamp, so the tie at 40 between Ann and Cid is
        // settled by who came first and not by the date.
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
    // The second argument limits the rows: of three entries only the first comes back.
    EXPECT_EQ(store->Table("aaaaaaaaaaaaaaaa", 1).size(), 1u);
}

TEST_P(StoreTest, AFlightBelongsToWhoListedItFirst)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob");
    List("aaaaaaaaaaaaaaaa", ann, 40, "same");
    // The flight's name decides, not the player or the time. The listing names the owner, and Bob
    // gets no entry from it.
    const CListing stolen = List("aaaaaaaaaaaaaaaa", bob, 40, "same");
    EXPECT_EQ(stolen.owner, "Ann");
    EXPECT_TRUE(store->PlayerEntries(bob).empty());
    // Ann sending her own flight again is no conflict, so no owner is named.
    EXPECT_TRUE(List("aaaaaaaaaaaaaaaa", ann, 40, "same").owner.empty());
}

TEST_P(StoreTest, PlayerEntriesCarryTheirRankOnEachCourse)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob");
    List("aaaaaaaaaaaaaaaa", bob, 30, "b1");
    List("aaaaaaaaaaaaaaaa", ann, 35, "a1");
    List("bbbbbbbbbbbbbbbb", ann, 50, "a2");
    // The rank counts all players of a course, not just the rows returned: on FLAT Bob's 30 is
    // ahead of Ann's 35, so she is 2, while on MEADOW she is alone and 1.
    const auto mine = store->PlayerEntries(ann);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[0].courseName, "FLAT");
    EXPECT_EQ(mine[0].rank, 2);
    EXPECT_EQ(mine[1].courseName, "MEADOW");
    EXPECT_EQ(mine[1].rank, 1);
}

TEST_P(StoreTest, RemovalSaysWhatWent)
{
    const int64_t ann = Player("Ann"), bob = Player("Bob");
    List("aaaaaaaaaaaaaaaa", ann, 35, "a1");
    List("bbbbbbbbbbbbbbbb", ann, 50, "a2");
    List("aaaaaaaaaaaaaaaa", bob, 36, "b1");
    const auto one = store->RemoveEntry("aaaaaaaaaaaaaaaa", ann);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].time, 35);
    // Bob was 2 behind Ann's 35 and moves up to 1 once her entry is gone.
    EXPECT_EQ(store->Table("aaaaaaaaaaaaaaaa", 10)[0].rank, 1);
    // Removing what is no longer there is no error; the list of removed entries is simply empty.
    EXPECT_TRUE(store->RemoveEntry("aaaaaaaaaaaaaaaa", ann).empty());
    const auto all = store->RemovePlayer(ann);
    // Her FLAT entry went in the step before, so only the one on MEADOW is left to go with her.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].courseName, "MEADOW");
    EXPECT_FALSE(store->PlayerByName("Ann"));
    // The removed player's flights are free for their real owner.
    EXPECT_TRUE(List("aaaaaaaaaaaaaaaa", bob, 35, "a1").owner.empty());
}

TEST_P(StoreTest, EverythingSurvivesReopening)
{
    const int64_t ann = Player("Ann");
    List("aaaaaaaaaaaaaaaa", ann, 35, "a1");
    // 6 characters, a zero byte and 5 more make the 12. The length must be given, or the text
    // would end at the zero and the check after reopening would prove nothing about binary data.
    store->PutBlob("h1", "flight", std::string("kalven\0bytes", 12));
    store->PutBlob("h1", "flight", "other");  // the first copy stays
    // Closed before opening again, so what is read below can only come from the database.
    store.reset();
    store = Open();
    // The version must be the last migration's number, both lists being kept in order, and opening
    // a second time must not change it.
    EXPECT_EQ(store->SchemaVersion(),
              Postgres() ? POSTGRES_MIGRATIONS.back().number : SQLITE_MIGRATIONS.back().number);
    EXPECT_EQ(store->Table("aaaaaaaaaaaaaaaa", 10).size(), 1u);
    EXPECT_EQ(*store->GetBlob("h1"), std::string("kalven\0bytes", 12));
    EXPECT_FALSE(store->GetBlob("h2"));
    EXPECT_EQ(store->Courses().size(), 2u);
    CCourseRow again;
    // Only the id is filled in: an id already taken is enough for a refusal. The course was added
    // by SetUp and is still there after reopening.
    again.id = "aaaaaaaaaaaaaaaa";
    EXPECT_FALSE(store->AddCourse(again));
}

TEST_P(StoreTest, HostileTextIsOnlyData)
{
    // The quote would end the string and begin a second statement if names were pasted into the
    // SQL. It must come back unchanged, and the lookup with a condition in it must match nobody.
    const int64_t id = Player("x'); DROP TABLE players;--");
    EXPECT_EQ(store->PlayerById(id)->name, "x'); DROP TABLE players;--");
    EXPECT_FALSE(store->PlayerByName("' OR '1'='1"));
}

// Each case runs once for each store and carries its name, as in "RemovalSaysWhatWent/sqlite".
INSTANTIATE_TEST_SUITE_P(Stores, StoreTest, ::testing::Values("sqlite", "postgresql"), store_test::StoreName);

}  // namespace
