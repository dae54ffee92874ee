// A flight is made of its clock readings and controls, not of its pictures: the recorded
// flights (made at the original detail) replayed at a higher detail fly the same way and
// leave the same times in the hall of fame.
#include "main/options.h"
#include "tests/game_fixture.h"
#include "voxel/detail_render.h"

namespace game_test {
namespace {

struct DetailReplay {
    const char* recording;
    int detail;
    const char* contents;  // FLAT.HI afterwards, as at the original detail
};

class DetailReplays : public GameRun, public ::testing::WithParamInterface<DetailReplay> {
protected:
    void TearDown() override
    {
        gameOptions.detail = 1;
        SetDetail(1);
        GameRun::TearDown();
    }
};

TEST_P(DetailReplays, FlyAsAtTheOriginalDetail)
{
    const DetailReplay& r = GetParam();
    // Without its page hashes, which are of 320 x 200 pages (and cost a read of every page).
    std::ifstream in(std::string(KALVEN_TEST_DATA "/recordings/") + r.recording);
    std::ofstream out("flight.rec");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("H ", 0) != 0)
            out << line << '\n';
    out.close();
    std::string error;
    ASSERT_TRUE(platform.LoadRecording("flight.rec", error)) << error;
    platform.clockStep = 0;
    gameOptions.detail = r.detail;
    Run();
    EXPECT_EQ(PageWidth(), 320 * r.detail);  // the flight drew at the detail asked for
    EXPECT_GT(platform.shownPages.size(), 100u);
    EXPECT_EQ(Slurp("FLAT.HI"), r.contents);
}

INSTANTIATE_TEST_SUITE_P(Recorded, DetailReplays,
    // Both gliders through both gates side by side: the split windows at twice the size.
    ::testing::Values(DetailReplay{"two_players_finish.rec", 2, "2.641659\nOne\n2.652636\nTwo\n"}),
    [](const ::testing::TestParamInfo<DetailReplay>& info) {
        std::string name = info.param.recording;
        return name.substr(0, name.find('.')) + "_detail" + std::to_string(info.param.detail);
    });

}  // namespace
}  // namespace game_test
