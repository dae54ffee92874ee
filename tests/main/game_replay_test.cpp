// Recorded sessions of the real game (kalven --record) replayed on the scripted platform:
// the same keys at the same frames and the same clock readings must draw the same pages,
// frame for frame, and leave the same files.
#include "tests/main/game_fixture.h"

namespace game_test {
namespace {

struct Replay {
    const char* recording;
    const char* file;      // a file the session wrote in the course directory
    const char* contents;  // what it holds afterwards
};

class Replays : public GameRun, public ::testing::WithParamInterface<Replay> {};

TEST_P(Replays, DrawEveryFrameAsRecorded)
{
    const Replay& r = GetParam();
    std::string error;
    ASSERT_TRUE(platform.LoadRecording(std::string(KALVEN_TEST_DATA "/recordings/") + r.recording, error)) << error;
    platform.clockStep = 0;
    Run();
    EXPECT_GT(platform.shownPages.size(), 100u);
    EXPECT_EQ(platform.frameMismatches, 0u) << "first differing frame " << platform.firstMismatchFrame;
    EXPECT_EQ(Slurp(r.file), r.contents);
}

INSTANTIATE_TEST_SUITE_P(Recorded, Replays,
    ::testing::Values(
        // Thrust for a second, a tap of cursor left, through both gates; the name "Rec".
        Replay{"one_player_finish.rec", "FLAT.HI", "2.512993\nRec\n"},
        // Keyboard 2 for player two, both gliders through both gates side by side.
        Replay{"two_players_finish.rec", "FLAT.HI", "2.641659\nOne\n2.652636\nTwo\n"}),
    [](const ::testing::TestParamInfo<Replay>& info) {
        std::string name = info.param.recording;
        return name.substr(0, name.find('.'));
    });

}  // namespace
}  // namespace game_test
