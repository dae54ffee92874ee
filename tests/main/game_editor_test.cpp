#include "tests/main/game_fixture.h"

#include <signal.h>
#include <sys/resource.h>

#include "main/editor.h"
#include "object/brep.h"
#include "object/player.h"

namespace game_test {
namespace {

// The OBJECT blocks of a saved world file, in file order, each as its USE name and the
// position line.
std::vector<std::pair<std::string, std::string>> Objects(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line != "OBJECT")
            continue;
        std::string use, pos;
        std::getline(in, use);
        std::getline(in, pos);
        out.emplace_back(use.substr(4), pos);
    }
    return out;
}

class Editing : public GameRun {
protected:
    // An editing flight on FLAT with the given key taps (frame, scan code); ends with O
    // unless `save` is false (then Esc). Returns the course's object file afterwards.
    std::string Edit(std::initializer_list<std::pair<uint32_t, uint8_t>> taps, uint32_t end, bool save = true)
    {
        platform.QueueScanCode(KEY_E);
        for (const auto& [frame, code] : taps)
            Tap(code, frame);
        Tap(save ? KEY_O : ESC, end);
        platform.QueueScanCode(ESC);  // leave the menu; an editing flight has no hall of fame
        Run();
        EXPECT_FALSE(fs::exists("FLAT.HI"));
        return Slurp("FLAT.OBJ");
    }
};

// The glider starts at (0, 0, h) with heading 0: the placement point is (0, -25, h).
const char* const PLACED = "0.000000,-25.000000,";

TEST_F(Editing, NewObjectAppearsAheadOfTheGliderAndIsSavedFirst)
{
    const std::string before = Slurp("FLAT.OBJ");
    const auto objs = Objects(Edit({{5, KEY_N}}, 10));
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(objs[0].first, pBRepList->m_sName);  // the first shape of the library list
    EXPECT_EQ(objs[0].second.rfind(PLACED, 0), 0u) << objs[0].second;
    // The course's own objects follow in the reverse of their file order.
    EXPECT_EQ(objs[1].first, "finish2");
    EXPECT_EQ(objs[2].first, "gate1");
    EXPECT_NE(before, Slurp("FLAT.OBJ"));
}

// A save keeps the file as it was before its editing flight, so a slip can be undone (it
// goes over an older .bak); a flight ended with Esc keeps nothing.
TEST_F(Editing, ASaveKeepsTheFileBeforeItAsBak)
{
    const std::string original = Slurp("FLAT.OBJ");
    std::ofstream("FLAT.OBJ.bak") << "an older one\n";
    const std::string saved = Edit({{5, KEY_N}}, 10);
    EXPECT_NE(saved, original);
    EXPECT_EQ(Slurp("FLAT.OBJ.bak"), original);
}

TEST_F(Editing, EscKeepsNoBak)
{
    Edit({{5, KEY_N}}, 10, false);
    EXPECT_FALSE(fs::exists("FLAT.OBJ.bak"));
}

TEST_F(Editing, NextShapeThenMoveReshapesTheNewObject)
{
    const auto objs = Objects(Edit({{5, KEY_N}, {8, KEY_P}, {11, KEY_M}}, 14));
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(objs[0].first, pBRepList->m_pLink->m_sName);
    EXPECT_EQ(objs[0].second.rfind(PLACED, 0), 0u);
}

TEST_F(Editing, DeleteRemovesTheSelectedObject)
{
    const auto objs = Objects(Edit({{5, KEY_N}, {8, KEY_L}}, 12));
    ASSERT_EQ(objs.size(), 2u);
    EXPECT_EQ(objs[0].first, "finish2");
    EXPECT_EQ(objs[1].first, "gate1");
}

TEST_F(Editing, SelectNearestThenDeleteTakesTheClosestCourseObject)
{
    // Without a new object the selection walks past the player to the head of the course's
    // objects; K then picks the nearer gate (gate1, 20 ahead) and L deletes it.
    const auto objs = Objects(Edit({{8, KEY_K}, {12, KEY_L}}, 16));
    ASSERT_EQ(objs.size(), 1u);
    EXPECT_EQ(objs[0].first, "finish2");
}

TEST_F(Editing, AFailedSaveIsToldAndKeepsTheOldFile)
{
    const std::string before = Slurp("FLAT.OBJ");
    platform.QueueScanCode(KEY_E);
    Tap(KEY_N, 5);
    Tap(KEY_O, 10);
    platform.QueueScanCode(SPACE);  // takes the message away
    platform.QueueScanCode(ESC);
    // No file may grow past 120 bytes: the course's new object file cannot be written.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tiny = old;
    tiny.rlim_cur = 120;
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    testing::internal::CaptureStderr();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Run();
    setrlimit(RLIMIT_FSIZE, &old);
    const std::string err = testing::internal::GetCapturedStderr();
    signal(SIGXFSZ, oldHandler);
    EXPECT_NE(err.find("Could not save FLAT.OBJ: File too large\n"), std::string::npos) << err;
    EXPECT_EQ(Slurp("FLAT.OBJ"), before);
}

TEST_F(Editing, EscEndsWithoutSaving)
{
    const std::string before = Slurp("FLAT.OBJ");
    EXPECT_EQ(Edit({{5, KEY_N}}, 10, false), before);
}

TEST_F(Editing, StopKeyHaltsTheGlider)
{
    Hold(THRUST_UP, 2, 30);
    // H once the glider is moving: its wanted speed drops to 0 at once, so the object
    // placed afterwards lies 25 ahead of wherever it stopped.
    const auto objs = Objects(Edit({{40, KEY_H}, {120, KEY_N}}, 124));
    ASSERT_EQ(objs.size(), 3u);
    const std::string& pos = objs[0].second;
    const float y = std::stof(pos.substr(pos.find(',') + 1));
    EXPECT_LT(y, -30.0f);  // moved before H ...
    EXPECT_GT(y, -60.0f);  // ... and not on afterwards at 20 units a second
}

TEST_F(Editing, GameLoopWithoutGliderShapesReturnsAtOnce)
{
    // A course directory without the glider shapes: no flight takes place.
    std::ofstream("OBJECTS", std::ios::trunc) << "EOF\n";
    RemoveAllObject();
    platform.QueueScanCode(ENTER);
    platform.QueueScanCode(SPACE);
    platform.QueueScanCode(ESC);
    const size_t before = platform.shownPages.size();
    // Shapes read by earlier tests are still in the list; hide them for this run.
    CBRep* saved = pBRepList;
    pBRepList = nullptr;
    Run();
    pBRepList = saved;
    EXPECT_EQ(finished[0], 0);
    EXPECT_EQ(platform.shownPages.size(), before + 1);  // only the flight start's page 3
}

}  // namespace
}  // namespace game_test
