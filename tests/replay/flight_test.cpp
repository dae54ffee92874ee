// Flight recordings of the real game: every normal flight is kept beside its hall-of-fame
// entry and flies again exactly, headless as the tool does and paced as the window does.
#include <gif_lib.h>

#include <cctype>
#include <cstdio>
#include <sstream>

#include "replay/flight_file.h"
#include "replay/flight_replay.h"
#include "main/highscores.h"
#include "replay/replays.h"
#include "replay/watch.h"
#include "tests/main/game_fixture.h"
#include "timer/timer.h"
#include "tests/support/command.h"

namespace game_test {
namespace {

class ReplayRun : public GameRun {
protected:
    // One flight on FLAT through both gates, a tap of cursor left on the way, the name "ACE".
    void FlyFlat()
    {
        platform.QueueScanCode(ENTER);
        Hold(THRUST_UP, 2, 60);
        Tap(LEFT, 100);
        Tap(ESC, 240);
        platform.QueueText("ACE\r");
        platform.QueueScanCode(ESC);
        Run();
    }

    CFlightRecording Load(const std::string& path)
    {
        CFlightRecording r;
        std::string error;
        EXPECT_TRUE(r.Read(path, error)) << error;
        return r;
    }

    static int Tool(const std::string& args, std::string& out)
    {
        const std::string cmd = std::string(KALVEN_TOOL) + " " + args + " 2>&1";
        return test_support::RunCommand(cmd, out);
    }
};

TEST_F(ReplayRun, TheEntrysFlightIsKeptWithItsCourseControlsAndResult)
{
    FlyFlat();
    const CFlightRecording r = Load(ReplayPath("FLAT", 1));
    EXPECT_EQ(r.course, "FLAT");
    EXPECT_EQ(r.files.size(), 4u);
    EXPECT_EQ(r.controls[0].kind, CSlotControl::KEYBOARD1);
    EXPECT_EQ(r.controls[1].kind, CSlotControl::NOBODY);
    EXPECT_EQ(r.entrySlot, 0);
    EXPECT_EQ(r.frames, 239u);  // the platform's first page flip was the flight start's
    ASSERT_EQ(r.finishes.size(), 1u);
    EXPECT_EQ(r.finishes[0].time, fintime[0]);
    EXPECT_GE(r.checks.size(), 10u);
    EXPECT_EQ(r.checks.back().frame, 239u);
    EXPECT_EQ(r.keyBytes.size(), 5u);  // thrust and cursor left (make, break), Esc (make)
    EXPECT_FALSE(fs::exists(ReplayPath("FLAT", 2)));
}

TEST_F(ReplayRun, AnEditingFlightIsNotKept)
{
    platform.QueueScanCode(KEY_E);
    Tap(ESC, 20);
    platform.QueueScanCode(ESC);
    Run();
    EXPECT_FALSE(fs::exists(REPLAYS_DIR));
}

// The same flight, headless (as the tool flies it) and in the window at several playback
// speeds, pauses and speed keys included: every checkpoint and the finish time agree.
struct Playback {
    const char* name;
    bool window;
    double speed;
    std::vector<int> viewerKeys;  // the viewer's key presses, polled in order (-1: none)
};

class ReplayPlayback : public ReplayRun, public ::testing::WithParamInterface<Playback> {};

TEST_P(ReplayPlayback, FliesAsRecorded)
{
    FlyFlat();
    const float recorded = fintime[0];
    const CFlightRecording r = Load(ReplayPath("FLAT", 1));
    const Playback& p = GetParam();
    ScriptedPlatform window;
    window.clockStep = 0;  // real time passes only while the replay waits
    for (const int k : p.viewerKeys)
        window.QueuePoll(k);
    CReplayPlatform replay(r, p.window ? &window : nullptr);
    replay.speed = p.speed;
    uint32_t drawn = 0;
    replay.onFrame = [&](uint32_t, int) {
        drawn += replay.wantsPages;
        return false;
    };
    finished[0] = 0;
    FlyRecording(r, replay);
    EXPECT_EQ(replay.mismatches, 0u) << "first at frame " << replay.firstMismatch;
    EXPECT_EQ(replay.checksCompared, r.checks.size());
    EXPECT_FALSE(replay.ranOut);
    EXPECT_EQ(replay.frames, r.frames);
    ASSERT_EQ(finished[0], 1);
    EXPECT_EQ(fintime[0], recorded);
    if (p.window) {
        // Shown at the recorded pace: 4 s of flight took 4 s / speed, pauses on top.
        EXPECT_EQ(window.shownPages.size(), r.frames + 1);
        EXPECT_GE(window.sleptMilliseconds, 3900 / replay.speed);
    } else {
        EXPECT_LT(drawn, r.frames / 2);  // headless: only the checkpoints' pages
    }
}

constexpr int SPACE_KEY = 0x39, LEFT_KEY = 0x4B, RIGHT_KEY = 0x4D, HOME_KEY = 0x47, PAGE_DOWN_KEY = 0x51;

INSTANTIATE_TEST_SUITE_P(Speeds, ReplayPlayback,
    ::testing::Values(Playback{"Headless", false, 1, {}}, Playback{"Window", true, 1, {}},
                      Playback{"WindowHalfSpeed", true, 0.5, {}}, Playback{"WindowFourfold", true, 4, {}},
                      Playback{"PausedAndFaster", true, 1, {SPACE_KEY, -1, -1, SPACE_KEY, RIGHT_KEY, LEFT_KEY, RIGHT_KEY}}),
    [](const ::testing::TestParamInfo<Playback>& info) { return std::string(info.param.name); });

// Jumps in the window: Page Down lands 10 s on, Home goes back to the start (flying the
// recording again), and what is shown stays the recorded flight: every checkpoint agrees.
TEST_F(ReplayRun, TheViewerJumpsAndKeepsToTheRecording)
{
    const CFlightRecording r = Load(KALVEN_TEST_DATA "/recordings/flat_slow.flight");  // 21 s
    platform.clockStep = 0;
    for (int i = 0; i < 30; ++i)
        platform.QueuePoll(-1);
    platform.QueuePoll(PAGE_DOWN_KEY);
    for (int i = 0; i < 30; ++i)
        platform.QueuePoll(-1);
    platform.QueuePoll(HOME_KEY);
    for (int i = 0; i < 30; ++i)
        platform.QueuePoll(-1);
    // Then 20 s on, and Esc once there.
    platform.QueuePoll(PAGE_DOWN_KEY);
    platform.QueuePoll(PAGE_DOWN_KEY);
    for (int i = 0; i < 30; ++i)
        platform.QueuePoll(-1);
    platform.QueuePoll(ESC);
    testing::internal::CaptureStdout();
    EXPECT_EQ(WatchReplay(r), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const size_t at = out.find("Replay: at ");
    ASSERT_NE(at, std::string::npos) << out;
    const double landed = std::stod(out.substr(at + 11));
    EXPECT_GE(landed, 10.0) << out;
    EXPECT_LT(landed, 10.1) << out;
    EXPECT_NE(out.find("Replay: at 0.00 s\nReplay: at 20."), std::string::npos) << "Home did not go back: " << out;
    // Stopped after the last jump at 20 s of 21: every checkpoint so far as recorded.
    unsigned frame = 0, frames = 0, checks = 0;
    const size_t stop = out.find("Replay: stopped at frame");
    ASSERT_NE(stop, std::string::npos) << out;
    ASSERT_EQ(sscanf(out.c_str() + stop, "Replay: stopped at frame %u of %u, %u checkpoints as recorded", &frame,
                     &frames, &checks), 3)
        << out;
    EXPECT_GT(checks, r.checks.size() * 2 / 3) << out;
}

// A jump flies undrawn and lands where asked; a flight stopped after some seconds ends there.
TEST_F(ReplayRun, AJumpFliesUndrawnToWhereItLands)
{
    const CFlightRecording r = Load(KALVEN_TEST_DATA "/recordings/flat_slow.flight");
    InitializeGame();
    CReplayPlatform replay(r, nullptr);
    replay.seekTo = 10;
    replay.stopAfter = 12;
    uint32_t drawnBefore = 0, drawnAfter = 0;
    replay.onFrame = [&](uint32_t frame, int) {
        // wantsPages still as the frame before left it: whether this flip's page was drawn.
        const double t = ElapsedTime(r.stamps.front(), replay.lastStamp);
        if (frame > 1)
            (t < 10 ? drawnBefore : drawnAfter) += replay.wantsPages;
        return false;
    };
    FlyRecording(r, replay);
    EXPECT_EQ(replay.mismatches, 0u);
    EXPECT_GT(replay.checksCompared, 40u);
    EXPECT_EQ(drawnBefore, 0u) << "pages drawn during the jump";
    EXPECT_GT(drawnAfter, 0u);
    const double end = ElapsedTime(r.stamps.front(), replay.lastStamp);
    EXPECT_GE(end, 12.0);
    EXPECT_LT(end, 12.1);
}

// A window slower than the recorded flight: each page it shows costs more real time than
// a recorded frame took. The playback keeps to the recorded clock, at any speed, by
// leaving pages undrawn (never the checkpoints'), and shows only pages that were drawn.
class SlowWindow : public ScriptedPlatform {
public:
    uint32_t showCost = 0;  // clock units each page shown takes

    void ShowPage(int page) override
    {
        ScriptedPlatform::ShowPage(page);
        clock += showCost;
    }
};

TEST_F(ReplayRun, ASlowWindowKeepsToTheRecordedClock)
{
    FlyFlat();
    const float recorded = fintime[0];
    const CFlightRecording r = Load(ReplayPath("FLAT", 1));
    const double seconds = ElapsedTime(r.stamps.front(), r.stamps.back());
    ASSERT_GT(seconds, 3.5);
    struct Case {
        double speed;
        uint32_t showCost;  // of a page shown, against the recording's 1/60 s a frame
    };
    for (const Case c : {Case{1, 1193182 / 30}, Case{4, 1193182 / 100}, Case{16, 1193182 / 200}}) {
        SlowWindow window;
        window.showCost = c.showCost;
        CReplayPlatform replay(r, &window);
        replay.speed = c.speed;
        // Each flip shows its page in the window when the flight drew it, else none.
        size_t shown = 0, wrong = 0, undrawn = 0;
        uint32_t firstShown = 0, lastShown = 0;  // the window's clock at the first and last flip
        replay.onFrame = [&](uint32_t frame, int page) {
            (frame == 1 ? firstShown : lastShown) = window.clock;
            const bool drawn = replay.wantsPages;  // still as the frame before left it
            const size_t now = window.shownPages.size();
            if (frame > 1 && (drawn ? now != shown + 1 || window.shownPages.back() != (page & 3) : now != shown))
                ++wrong;
            undrawn += !drawn;
            shown = now;
            return false;
        };
        finished[0] = 0;
        FlyRecording(r, replay);
        EXPECT_EQ(replay.mismatches, 0u) << "speed " << c.speed << ", first at frame " << replay.firstMismatch;
        EXPECT_EQ(replay.checksCompared, r.checks.size()) << "speed " << c.speed;
        EXPECT_EQ(replay.frames, r.frames) << "speed " << c.speed;
        ASSERT_EQ(finished[0], 1) << "speed " << c.speed;
        EXPECT_EQ(fintime[0], recorded) << "speed " << c.speed;
        // Real time from the first flip to the last: the recorded flight's at this speed,
        // give or take the lag allowed (a hundredth of a second) and two pages shown.
        const double took = ElapsedTime(firstShown, lastShown);
        EXPECT_NEAR(took, seconds / c.speed, 0.01 + 2.0 * c.showCost / 1193182) << "speed " << c.speed;
        EXPECT_EQ(wrong, 0u) << "speed " << c.speed;
        EXPECT_GT(undrawn, r.frames / 4) << "speed " << c.speed;
    }
}

TEST_F(ReplayRun, EscInTheWindowStopsTheReplay)
{
    FlyFlat();
    const CFlightRecording r = Load(ReplayPath("FLAT", 1));
    ScriptedPlatform window;
    for (int i = 0; i < 200; ++i)
        window.QueuePoll(-1);
    window.QueuePoll(1);
    CReplayPlatform replay(r, &window);
    FlyRecording(r, replay);
    EXPECT_TRUE(replay.stopped);
    EXPECT_LT(replay.frames, r.frames);
}

// A course file changed since the flight: the replay is refused, naming it.
class ChangedCourse : public ReplayRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChangedCourse, IsRefusedWithTheFilesName)
{
    FlyFlat();
    const CFlightRecording r = Load(ReplayPath("FLAT", 1));
    std::string error;
    EXPECT_TRUE(CheckRecordedCourse(r, error)) << error;
    {
        std::ofstream out(GetParam(), std::ios::app);
        out << "\n";
    }
    EXPECT_FALSE(CheckRecordedCourse(r, error));
    EXPECT_EQ(error, std::string(GetParam()) + " differs from the recorded course");
    std::string out;
    EXPECT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --verify", out), 1);
    EXPECT_NE(out.find(std::string(GetParam()) + " differs from the recorded course"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(Files, ChangedCourse, ::testing::Values("FLAT.TRN", "FLAT.COL", "FLAT.OBJ", "OBJECTS"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string s = info.param;
        return s.replace(s.find('.') == std::string::npos ? s.size() : s.find('.'), 1, "");
    });

TEST_F(ReplayRun, TheToolVerifiesTracesAndPicturesTheFlight)
{
    FlyFlat();
    const CFlightRecording r = Load(ReplayPath("FLAT", 1));
    char time[64];
    snprintf(time, sizeof time, "player 1 finished in %.2f s (%.9g), as recorded", fintime[0], fintime[0]);
    std::string out;
    EXPECT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --verify", out), 0) << out;
    EXPECT_NE(out.find(time), std::string::npos) << out;
    EXPECT_NE(out.find("checkpoints compared, all match"), std::string::npos) << out;

    EXPECT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --trace", out), 0) << out;
    std::istringstream lines(out);
    std::string line;
    uint32_t n = 0;
    while (std::getline(lines, line)) {
        ++n;
        std::istringstream w(line);
        uint32_t frame = 0, stamp = 0;
        float x, y, z, heading, roll;
        std::string gate;
        int crashed = -1;
        ASSERT_TRUE(w >> frame >> stamp >> x >> y >> z >> heading >> roll >> gate >> crashed) << line;
        EXPECT_EQ(frame, n);
        EXPECT_TRUE(gate == "-" || std::isdigit(static_cast<unsigned char>(gate[0]))) << line;
        EXPECT_EQ(crashed, 0);
        if (n == r.frames) {
            EXPECT_EQ(gate, "-") << "both gates passed";
        }
    }
    EXPECT_EQ(n, r.frames);

    // 4 s of flight at 10 frames a second; giflib reads it back.
    EXPECT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --gif flight.gif --fps 10 --scale 2", out), 0) << out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName("flight.gif", &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->SWidth, 640);
    EXPECT_EQ(gif->SHeight, 480);
    const int expected = static_cast<int>(ElapsedTime(r.stamps.front(), r.stamps.back()) * 10) + 1;
    EXPECT_NEAR(gif->ImageCount, expected, 1);
    DGifCloseFile(gif, &error);
}

// A flight flown in the real game's window (SDL, its clock at thousands of frames a
// second) through both gates, kept as its hall-of-fame entry: it verifies here.
TEST_F(ReplayRun, AFlightOfTheRealGameVerifies)
{
    std::string out;
    EXPECT_EQ(Tool(std::string("replay ") + KALVEN_TEST_DATA "/recordings/flat_finish.flight --verify", out), 0)
        << out;
    EXPECT_NE(out.find("player 1 finished in 5.46 s (5.45540571), as recorded"), std::string::npos) << out;
}

TEST_F(ReplayRun, ARecordingThatStopsEarlySaysWhere)
{
    FlyFlat();
    CFlightRecording r = Load(ReplayPath("FLAT", 1));
    r.stamps.resize(100);
    r.keyBytes.pop_back();  // no Esc at the end
    ASSERT_TRUE(r.Write("short.flight"));
    std::string out;
    EXPECT_EQ(Tool("replay short.flight --verify", out), 1);
    EXPECT_NE(out.find("the recording stops at frame 100 of 239, before the flight ended"), std::string::npos) << out;
}


// An animation has bounds: frames too large or too many are refused before anything is
// flown, with what to do instead; --from and --to take a part of the flight.
TEST_F(ReplayRun, TheGifHasBoundsAndTakesAPartOfTheFlight)
{
    FlyFlat();
    std::string out;
    const std::string rec = ReplayPath("FLAT", 1);
    EXPECT_EQ(Tool("replay " + rec + " --gif big.gif --detail 8 --scale 2", out), 1) << out;
    EXPECT_NE(out.find("frames of 5120 x 3840 pixels are too large"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists("big.gif"));

    // The same flight's clock run twenty times slower: some 80 s, 8000 frames at 100 a second.
    CFlightRecording slow = Load(rec);
    for (auto& stamp : slow.stamps)
        stamp = slow.stamps.front() + (stamp - slow.stamps.front()) * 20;
    ASSERT_TRUE(slow.Write("slow.flight"));
    EXPECT_EQ(Tool("replay slow.flight --gif long.gif --fps 100", out), 1) << out;
    EXPECT_NE(out.find("would be more than 5000 frames: take a part of it with --from and --to"), std::string::npos)
        << out;
    EXPECT_FALSE(fs::exists("long.gif"));

    EXPECT_EQ(Tool("replay " + rec + " --gif part.gif --fps 10 --from 1 --to 2", out), 0) << out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName("part.gif", &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_NEAR(gif->ImageCount, 11, 1);
    DGifCloseFile(gif, &error);
    EXPECT_EQ(Tool("replay " + rec + " --gif none.gif --from 100", out), 1) << out;
    EXPECT_NE(out.find("no frame in the part of the flight asked for"), std::string::npos) << out;
    EXPECT_EQ(Tool("replay " + rec + " --verify --from 1", out), 2) << out;
}

// A recording that does not verify is named as such by watching and by every mode of the
// tool, which then exits non-zero; watching gives the reason the tool gives.
struct Untrue {
    const char* name;
    void (*edit)(CFlightRecording& r);
    const char* said;  // what the verdict says, after "does not verify: "
};

class UntrueRecording : public ReplayRun, public ::testing::WithParamInterface<Untrue> {};

TEST_P(UntrueRecording, IsNamedByEveryMode)
{
    const Untrue& c = GetParam();
    FlyFlat();
    CFlightRecording r = Load(ReplayPath("FLAT", 1));
    c.edit(r);
    ASSERT_TRUE(r.Write("untrue.flight"));
    const std::string said = std::string("does not verify: ") + c.said;

    testing::internal::CaptureStdout();
    EXPECT_EQ(WatchReplay(r), 1);
    const std::string watched = testing::internal::GetCapturedStdout();
    EXPECT_NE(watched.find("Replay: the recording " + said), std::string::npos) << watched;
    EXPECT_EQ(watched.find("as recorded"), std::string::npos) << watched;
    // The whole line watching gave: the tool's other modes say it to the letter.
    const size_t reasonAt = watched.find(said);
    const std::string line = "untrue.flight: the recording " +
        (reasonAt == std::string::npos ? said : watched.substr(reasonAt, watched.find('\n', reasonAt) - reasonAt));

    for (const char* mode : {"--verify", "--trace", "--gif untrue.gif"}) {
        SCOPED_TRACE(mode);
        std::string out;
        EXPECT_EQ(Tool(std::string("replay untrue.flight ") + mode, out), 1);
        EXPECT_NE(out.find(std::string(mode) == "--verify" ? "the recording does not verify" : line + "\n"),
                  std::string::npos) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, UntrueRecording, ::testing::Values(
    Untrue{"CutShort", [](CFlightRecording& r) {
        r.frames /= 2;
        r.stamps.resize(r.stamps.size() / 2);
        std::erase_if(r.keyBytes, [&](const CFlightRecording::KeyByte& k) { return k.frame > r.frames; });
        std::erase_if(r.checks, [&](const CFlightRecording::Check& k) { return k.frame > r.frames; });
    }, "the recording stops at frame"},
    Untrue{"ClockReadingsDropped", [](CFlightRecording& r) {
        std::vector<uint32_t> kept;
        for (size_t i = 0; i < r.stamps.size(); ++i)
            if (i < 10 || i % 7 != 0)
                kept.push_back(r.stamps[i]);
        r.stamps = kept;
    }, ""},
    Untrue{"FinishTimeEdited", [](CFlightRecording& r) { r.finishes.at(0).time += 0.5f; }, "player 1 finished in"}),
    [](const ::testing::TestParamInfo<Untrue>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game_test
