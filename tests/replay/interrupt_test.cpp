// A save of the hall of fame cut short, or two games saving at once: the table and its
// recordings still change as one, and every recording stays with its entry.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "replay/flight_file.h"
#include "main/highscores.h"
#include "main/levels.h"
#include "replay/replays.h"
#include "platform/replace_file.h"
#include "tests/main/game_fixture.h"
#include "tests/replay/finish_fixture.h"

namespace game_test {
namespace {

class InterruptedSave : public GameRun {
protected:
    // FLAT.HI with entries 1 to n (times 1, 2, ...), each with its recording.
    void Table(int n)
    {
        fs::remove_all(REPLAYS_DIR);
        fs::create_directory(REPLAYS_DIR);
        std::ofstream hi("FLAT.HI");
        for (int i = 1; i <= n; ++i) {
            hi << i << ".000000\nN" << i << "\n";
            std::ofstream(ReplayPath("FLAT", i)) << "old " << i;
        }
    }

    // In a child process: player one's time `time` saved as `name` with a flight of
    // `frames` frames, then the child ends.
    [[noreturn]] void SaveInChild(float time, const char* name, uint32_t frames)
    {
        ReadLevels("levels");
        playlevelname = levfnames[0];
        finished[0] = 1;
        fintime[0] = time;
        finished[1] = 0;
        platform.QueueText(name);
        platform.QueueChar('\r');
        CFlightRecording flight;
        flight.course = "FLAT";
        flight.frames = frames;
        HighScores(&flight);
        _exit(0);
    }

    // What each row holds afterwards: the start of its file ("old N", "kalven-flight"), or ""
    // when it has no recording.
    static void ExpectRows(const std::vector<std::string>& rows)
    {
        for (int row = 1; row <= 15; ++row) {
            const std::string path = ReplayPath("FLAT", row);
            SCOPED_TRACE(path);
            const std::string want = row <= static_cast<int>(rows.size()) ? rows[row - 1] : "";
            if (want.empty())
                EXPECT_FALSE(fs::exists(path));
            else
                EXPECT_EQ(Slurp(path).substr(0, want.size()), want);
        }
        for (const auto& e : fs::directory_iterator(REPLAYS_DIR))
            EXPECT_EQ(e.path().extension(), ".flight") << e.path();
    }
};

int killAtStep = -1;

void KillAt(int step)
{
    if (step == killAtStep)
        raise(SIGKILL);
}

// The game killed at every step of a new best time's save of a table of 14 entries: at
// the next start each entry has its own recording, the new one included once its table
// was committed.
TEST_F(InterruptedSave, AKilledSaveIsFinishedOrUndoneAtTheNextStart)
{
    std::vector<std::string> before, after = {"kalven-flight"};
    for (int i = 1; i <= 14; ++i) {
        before.push_back("old " + std::to_string(i));
        after.push_back("old " + std::to_string(i));
    }
    bool completed = false;
    for (killAtStep = 0; killAtStep < 60 && !completed; ++killAtStep) {
        SCOPED_TRACE("killed at step " + std::to_string(killAtStep));
        Table(14);
        const std::string oldTable = Slurp("FLAT.HI");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            replayMoveHook = KillAt;
            SaveInChild(0.5f, "New", 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        completed = WIFEXITED(status);
        ASSERT_TRUE(completed || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL));
        FinishInterruptedSaves();  // the next start
        const std::string table = Slurp("FLAT.HI");
        if (killAtStep == 0) {
            EXPECT_EQ(table, oldTable);
            ExpectRows(before);
        } else {
            EXPECT_EQ(table.substr(0, 13), "0.500000\nNew\n");
            ExpectRows(after);
        }
    }
    EXPECT_TRUE(completed);
}

int signalFd = -1, goFd = -1;

// Game A, between its table and its recordings' moves, tells the test and waits.
void PauseAtFirstMove(int step)
{
    if (step != 1)
        return;
    char c = 'a';
    if (write(signalFd, &c, 1) != 1 || read(goFd, &c, 1) != 1)
        _exit(3);
}

// Game B tells the test once it waits for A's lock.
void TellWaiting()
{
    const char c = 'b';
    if (write(signalFd, &c, 1) != 1)
        _exit(3);
}

TEST_F(InterruptedSave, TwoGamesSavingAtOnceKeepEveryRecordingWithItsEntry)
{
    Table(10);
    int toTest[2], go[2];
    ASSERT_EQ(pipe(toTest), 0);
    ASSERT_EQ(pipe(go), 0);
    const pid_t a = fork();
    ASSERT_GE(a, 0);
    if (a == 0) {
        signalFd = toTest[1];
        goFd = go[0];
        replayMoveHook = PauseAtFirstMove;
        SaveInChild(7.5f, "Ay", 1);
    }
    close(toTest[1]);
    char c = 0;
    ASSERT_EQ(read(toTest[0], &c, 1), 1);  // A has committed its table
    int fromB[2];
    ASSERT_EQ(pipe(fromB), 0);
    const pid_t b = fork();
    ASSERT_GE(b, 0);
    if (b == 0) {
        signalFd = fromB[1];
        lockWaitHook = TellWaiting;
        SaveInChild(7.25f, "Bee", 2);
    }
    close(fromB[1]);
    // B waits for the lock (or, were the moves outside it, has saved already).
    EXPECT_EQ(read(fromB[0], &c, 1), 1);
    ASSERT_EQ(write(go[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(a, &status, 0), a);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(waitpid(b, &status, 0), b);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const int fd : {toTest[0], go[0], go[1], fromB[0]})
        close(fd);

    const std::string table = Slurp("FLAT.HI");
    EXPECT_NE(table.find("7.000000\nN7\n7.250000\nBee\n7.500000\nAy\n8.000000\nN8\n"), std::string::npos) << table;
    ExpectRows({"old 1", "old 2", "old 3", "old 4", "old 5", "old 6", "old 7", "kalven-flight", "kalven-flight",
                "old 8", "old 9", "old 10"});
    EXPECT_NE(Slurp(ReplayPath("FLAT", 8)).find("\nframes 2\n"), std::string::npos);
    EXPECT_NE(Slurp(ReplayPath("FLAT", 9)).find("\nframes 1\n"), std::string::npos);
}

// (Desktop only, with the processes: the browser's file system has no locks.)
TEST_F(GameRun, ASaveThatCannotGetTheLockSaysSoAndKeepsTheOldFile)
{
    std::ofstream("FLAT.HI") << "1.000000\nAy\n";
    fs::create_directory(REPLAYS_DIR);
    std::ofstream(ReplayPath("FLAT", 1)) << "old 1";
    FinishFirstCourse(platform, 0.5f, "New");
    const int oldWait = lockWaitMilliseconds;
    lockWaitMilliseconds = 30;
    std::string err;
    {
        CDirectoryLock other(".");  // another game saving, for longer than the wait
        ASSERT_TRUE(other.Held());
        err = HallOfFameErrors();
    }
    lockWaitMilliseconds = oldWait;
    EXPECT_EQ(Slurp("FLAT.HI"), "1.000000\nAy\n");
    EXPECT_EQ(Slurp(ReplayPath("FLAT", 1)), "old 1");
    EXPECT_FALSE(fs::exists(ReplayPath("FLAT", 2)));
    EXPECT_NE(err.find("Could not save FLAT.HI: another game is saving in this directory"), std::string::npos) << err;
}

}  // namespace
}  // namespace game_test
