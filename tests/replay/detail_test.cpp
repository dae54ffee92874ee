// A flight is made of its clock readings and controls, not of its pictures: the recorded
// flights (made at the original detail) replayed at a higher detail fly the same way and
// leave the same times in the hall of fame.
#include <gif_lib.h>

#include <cstdio>

#include "main/options.h"
#include "replay/replays.h"
#include "tests/main/game_fixture.h"
#include "voxel/detail_render.h"
#include "tests/support/command.h"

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

// kalven-tool replay with these arguments; its exit status, its output in `out`.
int Tool(const std::string& args, std::string& out)
{
    return test_support::RunCommand(std::string(KALVEN_TOOL) + " " + args + " 2>&1", out);
}

class DetailRecording : public DetailReplays {
protected:
    // A flight on FLAT at detail 2 through both gates, the name "ACE": kept as entry 1.
    void FlyFlatAtDetailTwo()
    {
        gameOptions.detail = 2;
        platform.QueueScanCode(ENTER);
        Hold(THRUST_UP, 2, 60);
        Tap(ESC, 240);
        platform.QueueText("ACE\r");
        platform.QueueScanCode(ESC);
        Run();
        ASSERT_EQ(Slurp("FLAT.HI").substr(Slurp("FLAT.HI").find('\n') + 1), "ACE\n");
    }
};

TEST_F(DetailRecording, VerifiesAtItsOwnDetailWithPagesAndAtAnyOtherWithout)
{
    ASSERT_NO_FATAL_FAILURE(FlyFlatAtDetailTwo());

    std::string out;
    EXPECT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --verify", out), 0) << out;
    EXPECT_NE(out.find("all match"), std::string::npos) << out;
    EXPECT_EQ(out.find("pages not compared"), std::string::npos) << out;
    for (const char* other : {"--detail 1", "--detail 4", "--detail 2 --view-distance 300"}) {
        EXPECT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --verify " + other, out), 0) << other << "\n" << out;
        EXPECT_NE(out.find("pages not compared: recorded at detail 2 and view distance 150"), std::string::npos)
            << other << "\n" << out;
    }
    EXPECT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --verify --detail 3", out), 2) << out;
}

TEST_F(DetailRecording, GifKeepsTheResolutionTheFlightIsDrawnAt)
{
    ASSERT_NO_FATAL_FAILURE(FlyFlatAtDetailTwo());
    const struct {
        const char* args;
        int width, height;
    } cases[] = {
        {"", 640, 480},                        // as recorded: the 640 x 400 pages at 4:3
        {"--detail 1", 320, 240},              // the original pages
        {"--detail 4 --scale 2", 2560, 1920},  // 1280 x 800 pages, each pixel 2 x 2
    };
    for (const auto& c : cases) {
        std::string out;
        ASSERT_EQ(Tool("replay " + ReplayPath("FLAT", 1) + " --fps 2 --gif flight.gif " + c.args, out), 0)
            << c.args << "\n" << out;
        int error = 0;
        GifFileType* gif = DGifOpenFileName("flight.gif", &error);
        ASSERT_NE(gif, nullptr) << c.args;
        EXPECT_EQ(DGifSlurp(gif), GIF_OK) << c.args;
        EXPECT_EQ(gif->SWidth, c.width) << c.args;
        EXPECT_EQ(gif->SHeight, c.height) << c.args;
        EXPECT_GT(gif->ImageCount, 2) << c.args;
        for (int i = 0; i < gif->ImageCount; ++i) {
            EXPECT_EQ(gif->SavedImages[i].ImageDesc.Width, c.width) << c.args << " frame " << i;
            EXPECT_EQ(gif->SavedImages[i].ImageDesc.Height, c.height) << c.args << " frame " << i;
        }
        DGifCloseFile(gif, &error);
    }
}

}  // namespace
}  // namespace game_test
