// The recordings kept beside the hall of fame follow their entries: a new time moves the
// ones below it down a row, the sixteenth falls out, and the new entry gets the flight.
#include <vector>

#include "replay/flight_file.h"
#include "main/highscores.h"
#include "main/levels.h"
#include "replay/replays.h"
#include "tests/main/game_fixture.h"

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
    ReadLevels("levels");
    playlevelname = levfnames[0];
    finished[0] = 1;
    fintime[0] = 2.5f;
    finished[1] = 0;
    platform.QueueText("ACE\r");
    CFlightRecording flight;
    flight.frames = 1;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    HighScores(&flight);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Slurp("FLAT.HI"), "2.500000\nACE\n");
    EXPECT_NE(err.find("replays"), std::string::npos) << err;
}

}  // namespace
}  // namespace game_test
