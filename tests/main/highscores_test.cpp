#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/main/fake_text_platform.h"
#include "main/globals.h"
#include "replay/flight_file.h"
#include "main/highscores.h"
#include "replay/recordings.h"
#include "replay/replays.h"

namespace {

namespace fs = std::filesystem;
using Screen = std::array<TextCell, TEXT_COLS * TEXT_ROWS>;

const std::string BAR = "\xB3";

// n records "T\nN\n" with times first, first + step, ... and names "P0", "P1", ...
std::string Records(int n, float first, float step)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        char line[64];
        snprintf(line, sizeof line, "%f\nP%d\n", static_cast<double>(first + step * i), i);
        s += line;
    }
    return s;
}

class HallOfFame : public ::testing::Test {
protected:
    FakeTextPlatform p;
    fs::path dir;
    std::string course;  // the course's file name: a path into the test's directory

    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("kalven-hof-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        course = (dir / "VALLEY").string();
        playlevelname = course.data();
        finished[0] = finished[1] = 0;
        fintime[0] = fintime[1] = 0.0f;
    }
    void TearDown() override
    {
        playlevelname = nullptr;
        fs::remove_all(dir);
    }

    fs::path File() const { return dir / "VALLEY.HI"; }
    void WriteTable(const std::string& contents) const
    {
        std::ofstream(File(), std::ios::binary) << contents;
    }
    std::string Table() const
    {
        std::ifstream in(File(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void Finish(int slot, float time)
    {
        finished[slot] = 1;
        fintime[slot] = time;
    }
    // Columns 22 to 60 of screen row y: the entry's row of the table.
    static std::string Entry(const Screen& s, int y)
    {
        return FakeTextPlatform::Chars(s, y, 22, 60);
    }
    static std::string Shown(const std::string& text)
    {
        std::string row = text;
        row.resize(39, ' ');
        return row;
    }
};

TEST_F(HallOfFame, OneFinisherIntoAnEmptyTable)
{
    Finish(0, 83.46f);
    p.Type("Ann\r");
    HighScores();
    ASSERT_EQ(p.charWaits, 4);
    const Screen& s = p.atCharWait[0];
    EXPECT_EQ(Entry(s, 6), Shown("   83.46 " + BAR + " "));
    for (int y = 7; y <= 20; ++y)
        EXPECT_EQ(Entry(s, y), Shown("")) << y;
    EXPECT_EQ(FakeTextPlatform::Chars(s, 22, 24, 57), "Player one, please enter your name");
    EXPECT_EQ(p.cursorAtCharWait[0], std::make_pair(33, 6));
    EXPECT_EQ(Entry(p.atCharWait[3], 6), Shown("   83.46 " + BAR + " Ann"));
    EXPECT_EQ(p.cursorAtCharWait[3], std::make_pair(36, 6));
    EXPECT_EQ(p.cursorStart, 7);  // hidden again after the entry
    EXPECT_EQ(p.keyWaits, 0);     // no "Press any key" after a name
    for (const auto& c : p.text)  // the screen is cleared for the menu
        EXPECT_EQ(c.ch, ' ');
    EXPECT_EQ(Table(), "83.459999\nAnn\n");
}

TEST_F(HallOfFame, ScreenLayoutAndPressAnyKey)
{
    WriteTable("83.5\nBob\n1234.5\nLong\n");
    HighScores();
    ASSERT_EQ(p.keyWaits, 1);
    const Screen& s = p.atKeyWait[0];
    const std::string dbl(40, '\xCD');
    const std::string rows[22] = {
        "",
        "\xC9" + dbl + "\xBB",
        "\xBA" + std::string(40, ' ') + "\xBA",
        "\xBA" + std::string(13, ' ') + "THE HALL OF FAME" + std::string(11, ' ') + "\xBA",
        "\xBA" + std::string(40, ' ') + "\xBA",
        "\xBA" + std::string(39, '\xC4') + "-\xBA",
        "\xBA   83.50 " + BAR + " Bob" + std::string(26, ' ') + "\xBA",
        "\xBA  1234.50 " + BAR + " Long" + std::string(24, ' ') + "\xBA",  // name pushed right
    };
    for (int y = 0; y < TEXT_ROWS; ++y) {
        std::string want;
        if (y == 0 || y >= 22)
            want = std::string(80, ' ');
        else if (y == 21)
            want = std::string(21, ' ') + "\xC8" + dbl + "\xBC" + std::string(17, ' ');
        else if (y < 8)
            want = std::string(21, ' ') + rows[y] + std::string(17, ' ');
        else
            want = std::string(21, ' ') + rows[2] + std::string(17, ' ');
        if (y == 22)
            want.replace(34, 13, "Press any key");
        EXPECT_EQ(FakeTextPlatform::Chars(s, y), want) << "row " << y;
    }
    EXPECT_EQ(p.cursorX, 0);
    EXPECT_EQ(p.cursorY, 0);
    EXPECT_EQ(p.charWaits, 0);
    EXPECT_EQ(Table(), "83.5\nBob\n1234.5\nLong\n");  // not rewritten
}

TEST_F(HallOfFame, NobodyFinishedLeavesNoFile)
{
    HighScores();
    EXPECT_EQ(p.keyWaits, 1);
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(HallOfFame, EqualTimeGoesBelow)
{
    WriteTable("50.000000\nA\n60.000000\nB\n");
    Finish(0, 50.0f);
    p.Type("N\r");
    HighScores();
    EXPECT_EQ(p.cursorAtCharWait[0], std::make_pair(33, 7));
    EXPECT_EQ(Table(), "50.000000\nA\n50.000000\nN\n60.000000\nB\n");
}

TEST_F(HallOfFame, FullTable)
{
    // Times 76 to 90: 90.0 does not get in, 89.9 replaces the last entry.
    const std::string full = Records(15, 76.0f, 1.0f);
    WriteTable(full);
    Finish(0, 90.0f);
    p.Press({57});
    HighScores();
    EXPECT_EQ(p.keyWaits, 1);
    EXPECT_EQ(Table(), full);

    Finish(0, 89.9f);
    p.Type("Z\r");
    HighScores();
    ASSERT_EQ(p.charWaits, 2);
    EXPECT_EQ(p.cursorAtCharWait[0], std::make_pair(33, 20));
    EXPECT_EQ(Table(), Records(14, 76.0f, 1.0f) + "89.900002\nZ\n");
}

TEST_F(HallOfFame, TwoPlayersAreAskedInSlotOrder)
{
    Finish(0, 80.0f);
    Finish(1, 70.0f);
    p.Type("One\rTwo\r");
    HighScores();
    ASSERT_EQ(p.charWaits, 8);
    EXPECT_EQ(FakeTextPlatform::Chars(p.atCharWait[0], 22, 24, 57), "Player one, please enter your name");
    EXPECT_EQ(p.cursorAtCharWait[0], std::make_pair(33, 7));
    EXPECT_EQ(Entry(p.atCharWait[0], 6), Shown("   70.00 " + BAR + " "));
    EXPECT_EQ(Entry(p.atCharWait[0], 7), Shown("   80.00 " + BAR + " "));
    EXPECT_EQ(FakeTextPlatform::Chars(p.atCharWait[4], 22, 24, 57), "Player two, please enter your name");
    EXPECT_EQ(p.cursorAtCharWait[4], std::make_pair(33, 6));
    EXPECT_EQ(Table(), "70.000000\nTwo\n80.000000\nOne\n");
}

TEST_F(HallOfFame, PlayerPushedOutByPlayerTwoIsNotAsked)
{
    WriteTable(Records(15, 10.0f, 1.0f));  // 10 to 24
    Finish(0, 23.5f);                      // fits only as the last entry
    Finish(1, 5.0f);
    p.Type("Two\r");
    HighScores();
    ASSERT_EQ(p.charWaits, 4);
    EXPECT_EQ(FakeTextPlatform::Chars(p.atCharWait[0], 22, 24, 57), "Player two, please enter your name");
    EXPECT_EQ(Table(), "5.000000\nTwo\n" + Records(14, 10.0f, 1.0f));
}

TEST_F(HallOfFame, NamesMayBeLeftEmpty)
{
    struct Case {
        std::string typed, stored;
    } const cases[] = {
        {"\r", ""}, {"\x1B", ""}, {"\n", ""}, {"Bo\x1B", "Bo"},  // Esc keeps what was typed
    };
    for (const auto& c : cases) {
        fs::remove(File());
        Finish(0, 83.46f);
        p.chars.clear();
        p.Type(c.typed);
        HighScores();
        EXPECT_EQ(Table(), "83.459999\n" + c.stored + "\n") << c.typed;
        EXPECT_TRUE(p.chars.empty());
    }
}

TEST_F(HallOfFame, UnreadableTimesCountAsEmpty)
{
    WriteTable("fast\nX\n50.000000\nY\nnan\nZ\n");
    p.Press({57});
    HighScores();
    ASSERT_EQ(p.keyWaits, 1);
    const Screen& s = p.atKeyWait[0];
    EXPECT_EQ(Entry(s, 6), Shown(""));
    EXPECT_EQ(Entry(s, 7), Shown("   50.00 " + BAR + " Y"));
    EXPECT_EQ(Entry(s, 8), Shown(""));

    // A new time goes behind the readable one; the empty entries are dropped.
    Finish(0, 60.0f);
    p.Type("N\r");
    HighScores();
    ASSERT_EQ(p.charWaits, 2);
    EXPECT_EQ(p.cursorAtCharWait[0], std::make_pair(33, 8));
    EXPECT_EQ(Table(), "50.000000\nY\n60.000000\nN\n");
}

TEST_F(HallOfFame, RecordWithoutNameLineIsNotTaken)
{
    WriteTable("50.000000\nA\n60.000000\n");
    p.Press({57});
    HighScores();
    ASSERT_EQ(p.keyWaits, 1);
    EXPECT_EQ(Entry(p.atKeyWait[0], 7), Shown(""));
    Finish(0, 70.0f);
    p.Type("N\r");
    HighScores();
    EXPECT_EQ(Table(), "50.000000\nA\n70.000000\nN\n");
}

TEST_F(HallOfFame, OverlongNameLinesAreCut)
{
    const std::string name30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    WriteTable("50.000000\n" + name30 + "\r\n60.000000\nB\n" + "70.000000\n" +
               name30.substr(0, 25) + "\r\n");
    Finish(0, 80.0f);
    p.Type("N\r");
    HighScores();
    ASSERT_EQ(p.charWaits, 2);
    EXPECT_EQ(Entry(p.atCharWait[0], 6), Shown("   50.00 " + BAR + " " + name30.substr(0, 25)));
    EXPECT_EQ(Table(), "50.000000\n" + name30.substr(0, 25) + "\n60.000000\nB\n70.000000\n" +
                           name30.substr(0, 25) + "\n80.000000\nN\n");
}

TEST_F(HallOfFame, NulBytesDamageOnlyTheirOwnRecord)
{
    using namespace std::string_literals;
    WriteTable("10.000000\nAL\0ICE\n20.000000\nCAROL\n3\0.000000\nDAVE\n40.000000\nEVE\n"s);
    Finish(0, 50.0f);
    p.Type("N\r");
    HighScores();
    EXPECT_EQ(Table(), "10.000000\nAL\n20.000000\nCAROL\n3.000000\nDAVE\n40.000000\nEVE\n"
                       "50.000000\nN\n");
}

// A second game saves the same course while this one's player types a name.
class RacingGame : public FakeTextPlatform {
public:
    std::function<void()> otherSave;
    int WaitChar() override
    {
        if (otherSave) {
            otherSave();
            otherSave = nullptr;
        }
        return FakeTextPlatform::WaitChar();
    }
};

TEST_F(HallOfFame, SaveMergesWithWhatAnotherGameSavedMeanwhile)
{
    WriteTable("50.000000\nA\n70.000000\nC\n");
    RacingGame game;
    game.otherSave = [this] { WriteTable("40.000000\nB\n50.000000\nA\n70.000000\nC\n"); };
    Finish(0, 60.0f);
    Finish(1, 45.0f);
    game.Type("N\rM\r");
    HighScores();
    EXPECT_EQ(Table(), "40.000000\nB\n45.000000\nM\n50.000000\nA\n60.000000\nN\n70.000000\nC\n");
}

// A shared score file: writable, in a directory that is not. Root writes anywhere, so
// the save runs as "nobody" then.
TEST_F(HallOfFame, AWritableFileInAClosedDirectoryKeepsItsEntries)
{
    WriteTable("50.000000\nA\n70.000000\nC\n");
    chmod(File().c_str(), 0666);
    chmod(dir.c_str(), 0555);
    // Opened again however the test ends (a skipped death test returns at once).
    struct Reopen {
        std::string path;
        ~Reopen() { chmod(path.c_str(), 0755); }
    } reopen{dir.string()};
    Finish(0, 60.0f);
    p.Type("N\r");
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            HighScores();
            _exit(p.atKeyWait.empty() ? 0 : 1);  // no failure to tell
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Table(), "50.000000\nA\n60.000000\nN\n70.000000\nC\n");
}

TEST(NameEntry, EditsWithinTwentyFiveCharacters)
{
    FakeTextPlatform p;
    char b[26] = "old";
    p.Type("\bab\x01" "c\b\xC8\t");
    p.Type(std::string(30, 'x'));
    p.Type("\x7F\r");
    inputstring(b, 34, 7);
    ASSERT_EQ(p.charWaits, 40);
    // Backspace on nothing, control characters and codes above 127 change nothing; the
    // 26th character and later are ignored.
    EXPECT_EQ(std::string(b), "ab" + std::string(23, 'x'));
    // After "abc" and a backspace the removed character's cell is blank again.
    EXPECT_EQ(FakeTextPlatform::Chars(p.atCharWait[6], 6, 33, 37), "ab   ");
    EXPECT_EQ(p.cursorAtCharWait[6], std::make_pair(35, 6));
}

TEST(NameEntry, AcceptsCode127)
{
    FakeTextPlatform p;
    char b[26];
    p.Type("a\x7F\r");
    inputstring(b, 1, 1);
    EXPECT_EQ(std::string(b), "a\x7F");
}

TEST_F(HallOfFame, ClosingTheWindowStillWritesTheTable)
{
    // During the first name: the name typed so far stays, the second player gets none.
    Finish(0, 80.0f);
    Finish(1, 70.0f);
    p.Type("Ze");
    HighScores();
    EXPECT_TRUE(p.quitRequested);
    EXPECT_EQ(Table(), "70.000000\n\n80.000000\nZe\n");

    // Closed before the table: nobody waits, the times are kept with empty names.
    fs::remove(File());
    HighScores();
    EXPECT_EQ(Table(), "70.000000\n\n80.000000\n\n");
    finished[0] = finished[1] = 0;
    HighScores();  // nobody finished: the key wait ends at once
}

TEST_F(HallOfFame, FailedWriteKeepsTheOldFile)
{
    WriteTable("50.000000\nA\n");
    Finish(0, 83.46f);
    p.Type("N\r");
    // Files may not grow past 16 bytes while the table is written.
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    small.rlim_cur = 16;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    HighScores();
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Table(), "50.000000\nA\n");
    ASSERT_FALSE(p.atKeyWait.empty());  // the player is told, not left guessing
    const std::string told = "Could not save " + File().string() + ": File too large";
    EXPECT_EQ(FakeTextPlatform::Chars(p.atKeyWait.back(), 11).find(told.substr(0, 80)), 0u);
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1);  // no temporary file left behind
}


// A recording that cannot be kept is told on the screen, as a table that cannot be
// written is; the entry is kept all the same, and a planted link is not written through.
TEST_F(HallOfFame, ARecordingThatCannotBeKeptIsToldOnTheScreen)
{
    const struct {
        const char* name;
        std::function<void(const fs::path& outside)> plant;
        const char* told;
    } cases[] = {
        {"file", [](const fs::path&) { std::ofstream(REPLAYS_DIR) << "x"; },
         "Could not save replays: it is no directory"},
        {"link", [](const fs::path& outside) { fs::create_directory_symlink(outside, REPLAYS_DIR); },
         "Could not save replays: it is a link; the game writes no recordings through it"},
    };
    const fs::path oldDir = fs::current_path();
    const CRecordingsInstalled recordings;  // the recordings kept, as in the game
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "outside");
        fs::current_path(dir);
        c.plant(dir / "outside");
        char name[] = "VALLEY";
        playlevelname = name;
        Finish(0, 50.0f);
        p.atKeyWait.clear();
        p.Type("N\r");
        p.Press({57});  // past the message
        CFlightRecording flight;
        flight.frames = 1;
        testing::internal::CaptureStderr();
        HighScores(&flight);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(Table(), "50.000000\nN\n");
        ASSERT_FALSE(p.atKeyWait.empty());
        EXPECT_EQ(FakeTextPlatform::Chars(p.atKeyWait.back(), 11).find(std::string(c.told).substr(0, 80)), 0u)
            << FakeTextPlatform::Chars(p.atKeyWait.back(), 11);
        EXPECT_TRUE(fs::is_empty(dir / "outside"));
        fs::current_path(oldDir);
    }
    playlevelname = nullptr;
}

}  // namespace

namespace {

// The entries a page lists: read as the hall of fame reads them, empty rows (no time, an
// unreadable one) left out, each with its row; no file, no entries.
TEST_F(HallOfFame, EntriesAsTheTableReadsThem)
{
    EXPECT_TRUE(ReadHallOfFame(course.c_str()).empty());
    WriteTable("1.500000\nAnn\nfast\nBob\n2.250000\nCat\n");
    const auto entries = ReadHallOfFame(course.c_str());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].entry, 1);
    EXPECT_FLOAT_EQ(entries[0].time, 1.5f);
    EXPECT_EQ(entries[0].name, "Ann");
    EXPECT_EQ(entries[1].entry, 3);
    EXPECT_EQ(entries[1].name, "Cat");
}

}  // namespace
