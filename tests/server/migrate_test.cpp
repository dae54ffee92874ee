// kalven-server migrate: an SQLite service copied into PostgreSQL keeps every row of every
// table as it was, and the copy goes on numbering players and listings after them.
#include <cstdio>
#include <random>

#include "server/pg_store.h"
#include "server/sqlite_store.h"
#include "tests/server/store_fixture.h"
#include "tests/support/command.h"

namespace {

// Fills an SQLite store with rows that are hard to copy, runs the server binary's migrate command
// into the fixture's PostgreSQL database, and reads both stores back to compare them. The order
// matters: the source is filled before the copy, the target is added to only after the comparison,
// and the refused runs come last because they rely on a target that already holds rows.
class MigrateTest : public store_test::StoreTest {
protected:
    // kalven-server migrate ARGS: its output and exit status.
    int Migrate(const std::string& args, std::string& out)
    {
        // Standard error is folded into the output, so the checks on messages find them whichever
        // stream they were printed to.
        const std::string command = std::string(KALVEN_SERVER_BIN) + " migrate " + args + " 2>&1";
        return test_support::RunCommand(command, out);
    }
};

TEST_P(MigrateTest, EveryRowArrivesAsItWas)
{
    std::string problem;
    std::filesystem::create_directories(dir / "one");
    auto source = CSqliteStore::Open((dir / "one" / "kalven.sqlite").string(), problem);
    ASSERT_TRUE(source) << problem;
    // The courses the target's fixture made, the same rows, and one published by a player.
    for (const char* id : {"aaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbb"}) {
        CCourseRow c;
        c.id = id;
        c.name = id[0] == 'a' ? "FLAT" : "MEADOW";
        c.title = "A course";
        c.filesHash = "f";
        source->AddCourse(c);
    }
    int64_t ann = 0, gone = 0, hostile = 0;
    source->AddPlayer("Ann", "h1", 10, ann);
    source->AddPlayer("Gone", "h2", 11, gone);
    // A name with a quote and SQL in it arrives unchanged only if names are passed as data and not
    // pasted into a statement.
    source->AddPlayer("x'); DROP TABLE players;--", "h3", 12, hostile);
    CCourseRow published;
    published.id = "cccccccccccccccc";
    published.name = "HILLS";
    published.title = "Hills \"of\" <b>";
    // Above 2147483647, the largest signed 32-bit number, so a column or conversion of that width
    // would not keep it.
    published.seed = 4000000000u;
    published.version = "course HILLS 4000000000\nfile HILLS.TRN 12 abc";
    published.authorId = ann;
    published.author = "Ann";
    published.authorTime = static_cast<float>(36.65);  // a float's double, every digit of it
    published.packHash = "pack";
    published.filesHash = "pack";
    published.published = 1700000000;
    source->AddCourse(published);
    // 300000 bytes from a generator with a fixed seed: binary data with zero bytes and invalid
    // UTF-8, the same on each run.
    std::string noise(300000, '\0');
    std::mt19937 random(7);
    for (char& c : noise)
        c = static_cast<char>(random());
    source->PutBlob("pack", "pack", noise);
    // The length is given because the text holds a zero byte, where a plain C string would end: 13
    // letters and three more bytes make 16.
    source->PutBlob("rec-a", "flight", std::string("kalven-flight\0\x01\xff", 16));
    // Ann flies the first course twice, and her 39.5 takes the place of her 40.17. Without Gone's
    // entry, four of the six are left: a2, h, p and h2, the count the command must print.
    const struct {
        const char* course;
        int64_t player;
        float time;
        const char* flight;
    } listings[] = {{"aaaaaaaaaaaaaaaa", ann, 40.17f, "a"},        {"aaaaaaaaaaaaaaaa", hostile, 40.17f, "h"},
                    {"aaaaaaaaaaaaaaaa", ann, 39.5f, "a2"},         {"cccccccccccccccc", ann, 36.65f, "p"},
                    {"bbbbbbbbbbbbbbbb", gone, 50, "g"},            {"bbbbbbbbbbbbbbbb", hostile, 51.01f, "h2"}};
    for (const auto& l : listings) {
        CEntryRow e;
        e.courseId = l.course;
        e.playerId = l.player;
        e.time = l.time;
        e.frameRate = 59.94;
        e.recording = std::string("rec-") + l.flight;
        e.flight = l.flight;
        e.listed = 1700000100;
        source->List(e);
    }
    source->RemovePlayer(gone);  // a gap in the players' numbers

    std::string out;
    // The quotes keep the shell from reading characters of the address, such as & or ?, as its
    // own.
    ASSERT_EQ(Migrate("--from sqlite:" + (dir / "one").string() + " --to '" + PostgresUri() + "'", out), 0) << out;
    EXPECT_NE(out.find("  2 players"), std::string::npos) << out;
    EXPECT_NE(out.find("  4 entries"), std::string::npos) << out;
    EXPECT_NE(out.find("compared: the same"), std::string::npos) << out;

    auto target = CPostgresStore::Open(PostgresUri(), problem);
    ASSERT_TRUE(target) << problem;
    // Goes through StoreTables rather than a list kept here, so a table added there is compared as
    // well. The sizes are asserted first, which keeps got[r] in range.
    for (const CTableColumns& t : StoreTables()) {
        const std::vector<CRow> want = source->Rows(t), got = target->Rows(t);
        ASSERT_EQ(got.size(), want.size()) << t.table;
        for (size_t r = 0; r < want.size(); ++r)
            EXPECT_TRUE(got[r] == want[r]) << t.table << " row " << r;
    }
    // The copy goes on: new players and listings number after the copied ones.
    int64_t cid = 0;
    ASSERT_TRUE(target->AddPlayer("Cid", "h4", 13, cid));
    // hostile has the highest number copied, so a target that began its own numbering from 1 would
    // fail here.
    EXPECT_GT(cid, hostile);
    CEntryRow tie;
    tie.courseId = "aaaaaaaaaaaaaaaa";
    tie.playerId = cid;
    tie.time = 40.17f;
    tie.recording = "rec-c";
    tie.flight = "c";
    // Ahead of it stand Ann's 39.5 and the copied 40.17, so the equal time comes third.
    EXPECT_EQ(target->List(tie).rank, 3) << "a tie listed after the copy ranks below the copied ones";

    out.clear();
    // The same command again: the target now holds players, and the copy is refused rather than
    // merged.
    EXPECT_EQ(Migrate("--from sqlite:" + (dir / "one").string() + " --to '" + PostgresUri() + "'", out), 1);
    EXPECT_NE(out.find("holds players or entries already"), std::string::npos) << out;
    out.clear();
    // The target is still full, yet the message is about the source, so a missing source is
    // reported first.
    EXPECT_EQ(Migrate("--from sqlite:" + (dir / "none").string() + " --to '" + PostgresUri() + "'", out), 1);
    EXPECT_NE(out.find("there is no database"), std::string::npos) << out;
}

// Only PostgreSQL, since the test needs it as the target and opens its SQLite source itself.
INSTANTIATE_TEST_SUITE_P(Stores, MigrateTest, ::testing::Values("postgresql"), store_test::StoreName);

}  // namespace
