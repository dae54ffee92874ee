// A ghost recording planted in replays/: neither a FIFO nor a huge flight holds up the
// flight's start or its memory.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "replay/flight_file.h"
#include "replay/ghost.h"
#include "main/levels.h"
#include "replay/replays.h"
#include "tests/main/game_fixture.h"

namespace game_test {
namespace {

constexpr unsigned DEADLINE_SECONDS = 30;

class PlantedGhost : public GameRun {
protected:
    // PrepareGhost in a child process that an alarm ends at the deadline: its exit
    // status is 0 when no ghost was had, 1 with one, 2 when its way is larger than the
    // bound; killed by the alarm, it hung.
    static int PrepareInChild()
    {
        const pid_t child = fork();
        if (child == 0) {
            alarm(DEADLINE_SECONDS);
            testing::internal::CaptureStdout();
            InitializeGame();
            playlevelname = levfnames[0];
            CGhostTrack track;
            testing::internal::CaptureStderr();
            const bool ghost = PrepareGhost("best", track);
            _exit(track.samples.capacity() > MAX_GHOST_SAMPLES ? 2 : ghost ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }
};

TEST_F(PlantedGhost, AFifoIsRefusedUnopened)
{
    fs::create_directory(REPLAYS_DIR);
    ASSERT_EQ(mkfifo(ReplayPath("FLAT", 1).c_str(), 0644), 0);
    EXPECT_EQ(PrepareInChild(), 0);
}

TEST_F(PlantedGhost, AHugeFlightKeepsItsWayBounded)
{
    // The most frames a recording may have, with the flight ended by Esc at frame 3.
    ReadLevels("levels");
    CFlightRecording r;
    r.course = "FLAT";
    r.seed = 42;
    for (const char* name : {"FLAT.TRN", "FLAT.COL", "FLAT.OBJ", "OBJECTS"}) {
        CFlightRecording::CourseFile f{name};
        ASSERT_TRUE(HashCourseFile(name, f.size, f.hash));
        r.files.push_back(f);
    }
    r.controls[0].kind = CSlotControl::KEYBOARD1;
    r.entrySlot = 0;
    r.frames = MAX_RECORDED_FRAMES;
    r.stamps.resize(MAX_RECORDED_FRAMES + 1);
    for (size_t i = 0; i < r.stamps.size(); ++i)
        r.stamps[i] = static_cast<uint32_t>(i * 120);
    r.keyBytes = {{3, ESC}, {4, ESC | 0x80}};
    fs::create_directory(REPLAYS_DIR);
    ASSERT_TRUE(r.Write(ReplayPath("FLAT", 1)));
    EXPECT_EQ(PrepareInChild(), 1);
}

// A way longer than the bound keeps every other place from the bound on, evenly spread
// over the whole flight.
TEST(GhostTrack, ALongWayIsThinnedEvenly)
{
    CGhostTrack track;
    const uint32_t frames = 3 * MAX_GHOST_SAMPLES + 5;
    for (uint32_t i = 0; i < frames; ++i)
        track.Add({static_cast<float>(i), 0, 0, 0, 0, 0});
    ASSERT_LE(track.samples.size(), MAX_GHOST_SAMPLES);
    EXPECT_LE(track.samples.capacity(), MAX_GHOST_SAMPLES);
    EXPECT_EQ(track.samples.front().time, 0.0f);
    for (size_t i = 1; i < track.samples.size(); ++i)
        ASSERT_EQ(track.samples[i].time - track.samples[i - 1].time, 4.0f) << i;
    EXPECT_GE(track.samples.back().time, static_cast<float>(frames - 4));
}

}  // namespace
}  // namespace game_test
