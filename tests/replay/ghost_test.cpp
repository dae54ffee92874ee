// The ghost of --ghost: the best recorded flight of the course flies beside the player,
// and the player's flight is the same with it as without it, frame for frame, wherever
// the ghost is not in the picture.
#include <memory>
#include <vector>

#include "replay/flight_file.h"
#include "replay/ghost.h"
#include "main/options.h"
#include "replay/replays.h"
#include "platform/recording.h"
#include "tests/main/game_fixture.h"
#include "tests/support/command.h"

namespace game_test {
namespace {

// Notes each shown page's hash and whether the ghost was in it.
class HashingPlatform : public ScriptedPlatform {
public:
    std::vector<uint32_t> hashes;
    std::vector<bool> ghostShown;

    void ShowPage(int page) override
    {
        hashes.push_back(PageHash(page));
        bool seen = false;
        for (CObject* o = pGameWorld; o; o = o->m_pLink)
            if (dynamic_cast<CGhost*>(o))
                seen = seen || o->IsVisible();
        ghostShown.push_back(seen);
        ScriptedPlatform::ShowPage(page);
    }
};

class Ghost : public GameRun {
protected:
    // A flight of 240 page flips from `first` on (the flight start's flip first): thrust
    // for `thrust` frames, Esc, the name "P".
    static void Fly(ScriptedPlatform& p, uint32_t first, uint32_t thrust)
    {
        p.QueueScanCode(ENTER);
        p.QueueKeyBytes({THRUST_UP}, first + 1);
        p.QueueKeyBytes({THRUST_UP | 0x80}, first + 1 + thrust);
        p.QueueKeyBytes({ESC}, first + 239);
        p.QueueText("P\r");
    }

    static void Play(ScriptedPlatform& p, bool ghost)
    {
        p.clockStep = TICK;
        p.QueueScanCode(ESC);
        pPlatform = &p;
        gameOptions.ghosts = ghost ? std::vector<std::string>{"best"} : std::vector<std::string>{};
        testing::internal::CaptureStdout();
        EXPECT_EQ(RunGame(), 0);
        testing::internal::GetCapturedStdout();
        gameOptions.ghosts.clear();
    }
};

TEST_F(Ghost, TheFlightIsTheSameWhereverTheGhostIsNotSeen)
{
    // The record: a second of thrust. Then a slower flight without and with its ghost.
    HashingPlatform without;
    Fly(without, 1, 60);
    Fly(without, 241, 30);
    Play(without, false);
    ASSERT_TRUE(fs::exists(ReplayPath("FLAT", 1)));
    ASSERT_TRUE(fs::exists(ReplayPath("FLAT", 2)));  // the slower one is second

    HashingPlatform with;
    Fly(with, 1, 30);
    Play(with, true);

    ASSERT_EQ(with.hashes.size(), 240u);
    ASSERT_GE(without.hashes.size(), 480u);
    int seen = 0, differ = 0;
    for (size_t i = 0; i < 240; ++i) {
        const bool same = with.hashes[i] == without.hashes[240 + i];
        if (with.ghostShown[i]) {
            ++seen;
            differ += !same;
        } else {
            EXPECT_TRUE(same) << "frame " << i + 1 << " differs without the ghost in it";
        }
    }
    EXPECT_GT(seen, 50) << "the ghost was never seen ahead";
    EXPECT_GT(differ, 0) << "the ghost was never drawn";
    // The ghost entered no table: three flights, three entries.
    int lines = 0;
    for (const char c : Slurp("FLAT.HI"))
        lines += c == '\n';
    EXPECT_EQ(lines, 6);
}

TEST_F(Ghost, WithoutARecordingTheFlightIsAsUsual)
{
    HashingPlatform without;
    Fly(without, 1, 30);
    Play(without, false);
    fs::remove_all(REPLAYS_DIR);
    fs::remove("FLAT.HI");
    HashingPlatform with;
    Fly(with, 1, 30);
    Play(with, true);
    EXPECT_EQ(with.hashes, without.hashes);
}

TEST_F(Ghost, AFlightWithItsGhostVerifiesByTheGlidersState)
{
    HashingPlatform first;
    Fly(first, 1, 60);
    Play(first, false);
    HashingPlatform second;
    Fly(second, 1, 30);
    Play(second, true);
    CFlightRecording r;
    std::string error;
    ASSERT_TRUE(r.Read(ReplayPath("FLAT", 2), error)) << error;
    for (const auto& c : r.checks)
        EXPECT_FALSE(c.hasPage);
    std::string out;
    const std::string cmd = std::string(KALVEN_TOOL) + " replay " + ReplayPath("FLAT", 2) + " --verify";
    EXPECT_EQ(test_support::RunCommand(cmd, out), 0) << out;
}

}  // namespace
}  // namespace game_test
