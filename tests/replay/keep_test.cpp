// The recordings kept beside the hall of fame follow their entries: a new time moves the
// ones below it down a row, the sixteenth falls out, and the new entry gets the flight.
#include <vector>

#include "replay/flight_file.h"
#include "main/highscores.h"
#include "main/levels.h"
#include "replay/replays.h"
#include "tests/main/game_fixture.h"
#include "tests/replay/finish_fixture.h"

namespace game_test {
namespace {

constexpr int NONE = 0;
constexpr int NEW0 = -1, NEW1 = -2;  // the flight, for player one's or player two's entry

struct Change {
    const char* name;
    float times[2];     // the players' finish times; 0: did not finish
    int recorded;       // entries 1 to this have a recording beforehand
    std::vector<int> rows;  // each row's recording afterwards: the old entry, NEW0/NEW1 or NONE
};

class KeptRecordings : public GameRun, public ::testing::WithParamInterface<Change> {
protected:
    static std::string Marker(int entry) { return "old recording " + std::to_string(entry); }
};

TEST_P(KeptRecordings, FollowTheirEntries)
{
    const Change& c = GetParam();
    {
        std::ofstream hi("FLAT.HI");
        for (int i = 1; i <= 15; ++i)
            hi << i << ".000000\nN" << i << "\n";
    }
    if (c.recorded > 0)
        fs::create_directory(REPLAYS_DIR);
    for (int i = 1; i <= c.recorded; ++i)
        std::ofstream(ReplayPath("FLAT", i)) << Marker(i);
    ReadLevels("levels");
    playlevelname = levfnames[0];
    for (int p = 0; p < 2; ++p) {
        finished[p] = c.times[p] > 0;
        fintime[p] = c.times[p];
        platform.QueueText("X\r");
    }
    platform.QueueScanCode(SPACE);

    CFlightRecording flight;
    flight.course = "FLAT";
    flight.frames = 1;
    testing::internal::CaptureStdout();
    HighScores(&flight);
    testing::internal::GetCapturedStdout();

    for (int row = 0; row < 15; ++row) {
        const std::string path = ReplayPath("FLAT", row + 1);
        const int want = c.rows[row];
        SCOPED_TRACE(path);
        if (want == NONE) {
            EXPECT_FALSE(fs::exists(path));
        } else if (want > 0) {
            EXPECT_EQ(Slurp(path), Marker(want));
        } else {
            // Written whole, so it reads back (its course files are not needed for that).
            CFlightRecording r;
            std::string error;
            EXPECT_FALSE(r.Read(path, error));
            EXPECT_NE(error.find("names no hash of FLAT.TRN"), std::string::npos) << error;
            EXPECT_NE(Slurp(path).find("entry " + std::to_string(-want)), std::string::npos);
        }
    }
}

std::vector<int> Rows(std::initializer_list<int> head, int from, int to)
{
    std::vector<int> v(head);
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    while (v.size() < 15)
        v.push_back(NONE);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Tables, KeptRecordings, ::testing::Values(
    Change{"Best", {0.5f, 0}, 15, Rows({NEW0}, 1, 14)},
    Change{"Middle", {7.5f, 0}, 15, Rows({1, 2, 3, 4, 5, 6, 7, NEW0}, 8, 14)},
    Change{"Last", {14.5f, 0}, 15, Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, NEW0}, 1, 0)},
    Change{"TooSlow", {20.0f, 0}, 15, Rows({}, 1, 15)},
    Change{"TwoPlayers", {3.5f, 2.5f}, 15, Rows({1, 2, NEW1, 3, NEW0}, 4, 13)},
    Change{"PlayerTwoPushesPlayerOneOut", {14.5f, 0.5f}, 15, Rows({NEW1}, 1, 14)},
    Change{"HandEditedTableWithout", {7.5f, 0}, 0, Rows({NONE, NONE, NONE, NONE, NONE, NONE, NONE, NEW0}, 1, 0)},
    Change{"SomeRecorded", {1.5f, 0}, 3, Rows({1, NEW0, 2, 3}, 1, 0)}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST_F(GameRun, AnUnwritableReplaysDirectoryCostsNoEntry)
{
    std::ofstream(REPLAYS_DIR) << "a file where the directory should be";
    FinishFirstCourse(platform, 2.5f, "ACE");
    const std::string err = HallOfFameErrors();
    EXPECT_EQ(Slurp("FLAT.HI"), "2.500000\nACE\n");
    EXPECT_NE(err.find("replays"), std::string::npos) << err;
}


// Rows whose time does not convert count as empty and are left out when the table is
// written: each recording follows its entry to the row the file gives it.
struct UnreadableRow {
    const char* name;
    const char* table;              // EMPTY.HI before, its entries recorded as "old N"
    float time;                     // the new entry's, named "New"
    const char* written;            // EMPTY.HI after
    std::vector<int> rows;          // each row's recording afterwards, as in Change
};

class UnreadableRows : public GameRun, public ::testing::WithParamInterface<UnreadableRow> {};

TEST_P(UnreadableRows, KeepEachRecordingWithItsEntry)
{
    const UnreadableRow& c = GetParam();
    std::ofstream("EMPTY.HI") << c.table;
    fs::create_directory(REPLAYS_DIR);
    int records = 0;
    for (const char* p = c.table; *p; ++p)
        records += *p == '\n';
    for (int i = 1; i <= records / 2; ++i)
        std::ofstream(ReplayPath("EMPTY", i)) << "old " << i;
    ReadLevels("levels");
    playlevelname = levfnames[1];
    ASSERT_STREQ(playlevelname, "EMPTY");
    finished[0] = 1;
    fintime[0] = c.time;
    finished[1] = 0;
    platform.QueueText("New\r");
    CFlightRecording flight;
    flight.frames = 1;
    testing::internal::CaptureStdout();
    HighScores(&flight);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Slurp("EMPTY.HI"), c.written);
    for (int row = 0; row < 15; ++row) {
        const std::string path = ReplayPath("EMPTY", row + 1);
        SCOPED_TRACE(path);
        const int want = row < static_cast<int>(c.rows.size()) ? c.rows[row] : NONE;
        if (want == NONE)
            EXPECT_FALSE(fs::exists(path));
        else if (want > 0)
            EXPECT_EQ(Slurp(path), "old " + std::to_string(want));
        else
            EXPECT_NE(Slurp(path).find("kalven-flight"), std::string::npos);
    }
    // Nothing of the save is left beside the recordings.
    for (const auto& e : fs::directory_iterator(REPLAYS_DIR))
        EXPECT_EQ(e.path().extension(), ".flight") << e.path();
}

INSTANTIATE_TEST_SUITE_P(Tables, UnreadableRows, ::testing::Values(
    UnreadableRow{"NoNumber", "bogus\nBee\n5.000000\nCee\n", 0.0f, "0.000000\nNew\n5.000000\nCee\n", {NEW0, 2}},
    UnreadableRow{"NotANumber", "nan\nBee\n5.000000\nCee\n", 0.0f, "0.000000\nNew\n5.000000\nCee\n", {NEW0, 2}},
    UnreadableRow{"TooLarge", "1000000\nBee\n5.000000\nCee\n", 0.0f, "0.000000\nNew\n5.000000\nCee\n", {NEW0, 2}},
    UnreadableRow{"InTheMiddle", "1.000000\nAy\nbogus\nBee\n5.000000\nCee\n", 3.0f,
                  "1.000000\nAy\n3.000000\nNew\n5.000000\nCee\n", {1, NEW0, 3}},
    UnreadableRow{"BelowTheNewEntry", "1.000000\nAy\nbogus\nBee\n5.000000\nCee\n", 7.0f,
                  "1.000000\nAy\n5.000000\nCee\n7.000000\nNew\n", {1, 3, NEW0}}),
    [](const ::testing::TestParamInfo<UnreadableRow>& info) { return std::string(info.param.name); });

// Where not even the journal can be written (here a directory stands under its name),
// the rows that change lose their recordings rather than keep another entry's; the rows
// that stay keep theirs, and the table is written.
TEST_F(GameRun, WithoutAJournalNoRecordingIsLeftUnderAnotherEntry)
{
    std::ofstream("FLAT.HI") << "1.000000\nA\n2.000000\nB\n3.000000\nC\n";
    fs::create_directories(fs::path(REPLAYS_DIR) / "FLAT.moves" / "in the way");
    for (int i = 1; i <= 3; ++i)
        std::ofstream(ReplayPath("FLAT", i)) << "old " << i;
    FinishFirstCourse(platform, 1.5f, "New");
    const std::string err = HallOfFameErrors();
    EXPECT_EQ(Slurp("FLAT.HI"), "1.000000\nA\n1.500000\nNew\n2.000000\nB\n3.000000\nC\n");
    EXPECT_EQ(Slurp(ReplayPath("FLAT", 1)), "old 1");
    for (int row = 2; row <= 4; ++row)
        EXPECT_FALSE(fs::exists(ReplayPath("FLAT", row))) << row;
    EXPECT_NE(err.find("FLAT.moves"), std::string::npos) << err;
}

}  // namespace
}  // namespace game_test
