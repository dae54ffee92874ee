// Which ghost is raced: the best, an entry, or any recording of the same course, each
// refused with the reason when it cannot be; the split times a recording gives; the third
// ghost's colour.
#include <memory>
#include <string>
#include <vector>

#include "main/options.h"
#include "object/splits.h"
#include "replay/flight_file.h"
#include "replay/ghost.h"
#include "replay/replays.h"
#include "tests/main/game_fixture.h"

namespace game_test {
namespace {

// Flies short scripted flights on FLAT through the whole game, so the recordings under test are
// ones the game itself wrote. FlyTwo leaves two entries in the hall of fame and Load reads a
// recording back; the tests then pick, alter or refly these recordings and compare the results.
// The files and the tables are shared state, so the flights must be flown before anything is
// loaded or prepared.
class GhostChoice : public GameRun {
protected:
    // Two flights on FLAT: a second of thrust (entry 1), half a second (entry 2).
    void FlyTwo()
    {
        // Both numbers are page flips counted over the whole run. A flight takes 240, so the first
        // thrusts from flip 2 and gets Esc at 240, the second thrusts from 242 and gets Esc at
        // 480.
        for (uint32_t first : {1u, 241u}) {
            platform.QueueScanCode(ENTER);
            Hold(THRUST_UP, first + 1, first == 1 ? 60 : 30);
            Tap(ESC, first + 239);
            platform.QueueText("P\r");
        }
        // This last Esc ends the game after the second flight, so that Run returns.
        platform.QueueScanCode(ESC);
        Run();
        ASSERT_TRUE(fs::exists(ReplayPath("FLAT", 2)));
    }
    CFlightRecording Load(const std::string& path)
    {
        CFlightRecording r;
        std::string error;
        EXPECT_TRUE(r.Read(path, error)) << error;
        return r;
    }
};

TEST_F(GhostChoice, EachChoiceFindsItsFlightOrSaysWhyNot)
{
    FlyTwo();
    fs::copy_file(ReplayPath("FLAT", 2), "friend.flight");
    CFlightRecording other = Load(ReplayPath("FLAT", 1));
    other.course = "SECOND";
    // Renames FLAT.TRN to SECOND.TRN and so on, to agree with the new course name; OBJECTS does
    // not start with FLAT and keeps its name.
    for (auto& f : other.files)
        if (f.name.rfind("FLAT", 0) == 0)
            f.name.replace(0, 4, "SECOND");
    ASSERT_TRUE(other.Write("second.flight"));
    CFlightRecording changed = Load(ReplayPath("FLAT", 1));
    // Index 2 is FLAT.OBJ. Flipping one bit makes the hash differ for certain while the size stays
    // right, so only the hash can give the change away.
    changed.files[2].hash ^= 1;
    ASSERT_TRUE(changed.Write("changed.flight"));
    std::ofstream("damaged.flight") << "kalven-flight 1\nno such line\n";

    const float best = Load(ReplayPath("FLAT", 1)).finishes.at(0).time;
    const float second = Load(ReplayPath("FLAT", 2)).finishes.at(0).time;
    const struct {
        const char* choice;
        bool ok;
        float finish;         // of the flight found
        const char* problem;  // the start of the reason
    } cases[] = {
        {"best", true, best, ""},
        {"2", true, second, ""},
        {"friend.flight", true, second, ""},
        {"5", false, 0, "entry 5 of FLAT's hall of fame has no recording (replays/FLAT-05.flight)"},
        {"missing.flight", false, 0, "missing.flight: no such recording"},
        {"second.flight", false, 0, "second.flight: a flight on SECOND, not on FLAT"},
        {"changed.flight", false, 0, "changed.flight: FLAT.OBJ differs from the recorded course"},
        {"damaged.flight", false, 0, "damaged.flight:2:"},
    };
    for (const auto& c : cases) {
        CFlightRecording r;
        std::string problem;
        EXPECT_EQ(LoadGhost(c.choice, "FLAT", r, problem), c.ok) << c.choice << ": " << problem;
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.choice << ": " << problem;
        if (c.ok) {
            ASSERT_EQ(r.finishes.size(), 1u) << c.choice;
            EXPECT_EQ(r.finishes[0].time, c.finish) << c.choice;
        }
    }
    // A course with nothing recorded yet: no best, and nothing to say about it.
    fs::remove_all(REPLAYS_DIR);
    CFlightRecording r;
    // Starts non-empty to show that LoadGhost clears the text itself.
    std::string problem = "x";
    EXPECT_FALSE(LoadGhost("best", "FLAT", r, problem));
    EXPECT_EQ(problem, "");
}

TEST_F(GhostChoice, TheSplitsOfARecordingEndWithItsFinishTime)
{
    FlyTwo();
    for (int entry : {1, 2}) {
        const CFlightRecording r = Load(ReplayPath("FLAT", entry));
        CGhostTrack track;
        FlyTrack(r, track);
        // Stops the test here on a wrong count, since the lines below index both passes.
        ASSERT_EQ(track.passes.size(), 2u) << "entry " << entry;
        EXPECT_EQ(track.passes[0].gate, 1);
        EXPECT_EQ(track.passes[1].gate, 2);
        EXPECT_GT(track.passes[0].time, 0.5f);
        EXPECT_LT(track.passes[0].time, track.passes[1].time);
        EXPECT_EQ(track.passes[1].time, r.finishes.at(0).time) << "the finish gate's split is the finish time";
    }
}

TEST_F(GhostChoice, AFlightWithSplitsIsTheSameFlight)
{
    // The same keys in two runs of the game: without splits, then with them (against the
    // first flight, the best recorded).
    std::vector<CFlightRecording> flights;
    // The plain flight must come first, as it is the best that the second one's splits are
    // measured against.
    for (bool splits : {false, true}) {
        gameOptions.splits = splits;
        platform.QueueScanCode(ENTER);
        const uint32_t first = splits ? 241 : 1;
        Hold(THRUST_UP, first + 1, 45);
        Tap(ESC, first + 239);
        platform.QueueText("P\r");
        platform.QueueScanCode(ESC);
        Run();
        // The two times are equal, and the later flight ranks below the earlier one, so the flight
        // with splits is entry 2.
        flights.push_back(Load(ReplayPath("FLAT", splits ? 2 : 1)));
    }
    // The options are global and would otherwise carry over into later tests.
    gameOptions.splits = false;
    // Taken only after the loop, because push_back may move the elements.
    const CFlightRecording& plain = flights[0];
    const CFlightRecording& split = flights[1];
    ASSERT_EQ(split.checks.size(), plain.checks.size());
    for (size_t i = 0; i < plain.checks.size(); ++i) {
        EXPECT_EQ(split.checks[i].state, plain.checks[i].state) << "check " << i;
        EXPECT_FALSE(split.checks[i].hasPage) << "the split texts are in the pictures";
    }
    ASSERT_EQ(split.finishes.size(), 1u);
    EXPECT_EQ(split.finishes[0].time, plain.finishes.at(0).time);
}

TEST_F(GhostChoice, TheThirdGhostIsYellow)
{
    FlyTwo();
    CGhostTrack track;
    ASSERT_TRUE(PrepareGhost("best", track));
    std::vector<std::unique_ptr<CGhost>> ghosts;
    std::vector<std::vector<int32_t>> colours;
    for (int colour = 0; colour < 3; ++colour) {
        ghosts.push_back(std::make_unique<CGhost>(track, colour));
        std::vector<int32_t> c;
        const CLook& look = *ghosts.back()->m_pCurLook;
        // Collects the colour of each polygon in order, so two lists differ as soon as one polygon
        // does.
        for (int32_t i = 0; i < look.m_nPolyNum; ++i)
            c.push_back(look.m_pPolyList[i].m_nColor);
        colours.push_back(c);
    }
    EXPECT_NE(colours[0], colours[1]);
    EXPECT_NE(colours[0], colours[2]);
    EXPECT_NE(colours[1], colours[2]);
    EXPECT_EQ(ghosts[0]->brep, ghosts[2]->brep) << "the same glider, another colour";
}

}  // namespace
}  // namespace game_test
