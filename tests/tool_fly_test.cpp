// kalven-tool fly: the autopilot through the small test course and through harder layouts.
#include <cmath>

#include "tests/tool_course_fixture.h"

namespace {

using ToolFly = ToolCourse;

// Where each text appears in the output, in this order; -1 where one is missing.
bool InOrder(const std::string& text, const std::vector<std::string>& parts)
{
    // `at` is the end of the last match and moves forward through the text; an empty list of parts
    // is in order by definition.
    size_t at = 0;
    for (const std::string& p : parts) {
        // The search starts where the previous match ended, so a text that stands only before that
        // point counts as missing: "gate 2" followed by "gate 1" fails for the order 1, 2.
        at = text.find(p, at);
        if (at == std::string::npos)
            return false;
        // Stepping past the whole match keeps two equal parts from being satisfied by the same
        // piece of output.
        at += p.size();
    }
    return true;
}

TEST_F(ToolFly, FinishesTheCourseWithTheGatesInOrder)
{
    // A failed flight ends the test here, as its output would make the checks below meaningless.
    ASSERT_EQ(Run("fly COURSE"), 0) << out << err;
    EXPECT_TRUE(InOrder(out, {"gate 1 passed at", "gate 2 passed at", "gate 3 (finish) passed at", "finished in",
                              "course finished", "frames per second"}))
        << out;
    // Needed besides the order check, which allows other lines between the expected ones and so
    // would not notice a crash.
    EXPECT_EQ(out.find("crashed"), std::string::npos) << out;
}

TEST_F(ToolFly, TwoPlayersBothFinish)
{
    ASSERT_EQ(Run("fly COURSE --players 2 --step 0.02"), 0) << out << err;
    // The output holds both players' lines, so the prefix goes into each text searched for; the
    // other player's lines may stand in between.
    for (const char* who : {"player 1: ", "player 2: "}) {
        const std::string w = who;
        EXPECT_TRUE(InOrder(out, {w + "gate 1 passed", w + "gate 2 passed", w + "gate 3 (finish) passed"})) << out;
        EXPECT_NE(out.find(w + "finished in"), std::string::npos) << out;
    }
}

TEST_F(ToolFly, AGateUnderTheGroundIsNeverFinished)
{
    // Gate 2's opening sunk 20 units: under the ground, so it cannot be flown through.
    Edit("COURSE.OBJ", "25.000000,-90.000000,12.500000", "25.000000,-90.000000,-7.500000");
    // The time limit ends a flight that has no way to finish; status 1 is the unfinished flight,
    // while bad arguments give 2.
    EXPECT_EQ(Run("fly COURSE --max-seconds 20"), 1) << out;
    // Gate 1 must still be passed, which shows that the flight got under way and that the sunk
    // gate is what held it up.
    EXPECT_NE(out.find("gate 1 passed"), std::string::npos) << out;
    EXPECT_EQ(out.find("gate 2 passed"), std::string::npos) << out;
    EXPECT_NE(out.find("course not finished"), std::string::npos) << out;
}

TEST_F(ToolFly, CourseWithoutGatesCountsAsFinishedAtOnce)
{
    // The end mark alone leaves no object at all, so there is no gate to wait for and the time
    // stays at zero.
    Write("COURSE.OBJ", "EOF\n");
    ASSERT_EQ(Run("fly COURSE"), 0) << out;
    EXPECT_NE(out.find("finished in 0.00 s"), std::string::npos) << out;
}

// Gates of the test course's shapes placed around the start, on its gentle ground.
std::string Layout(const std::vector<std::array<float, 4>>& gates)  // x, y, z, turn in degrees
{
    // The gate's index picks its shape, so a layout may have at most three gates, and the finish
    // shape goes to the third.
    static const char* const shapes[] = {"gate1", "gate2", "finish3"};
    std::string s;
    for (size_t i = 0; i < gates.size(); ++i) {
        const auto& g = gates[i];
        // The turn is about the vertical axis: 90 degrees writes the rows 0,1,0 and -1,0,0 above
        // the fixed 0,0,1, which keeps the gate upright.
        const double a = g[3] * 3.14159265358979 / 180;
        char block[400];
        snprintf(block, sizeof block, "OBJECT\nUSE:%s\n%f,%f,%f\n%f,%f,0\n%f,%f,0\n0,0,1\n", shapes[i],
                 static_cast<double>(g[0]), static_cast<double>(g[1]), static_cast<double>(g[2]), std::cos(a),
                 std::sin(a), -std::sin(a), std::cos(a));
        s += block;
    }
    return s + "EOF\n";
}

TEST_F(ToolFly, AutopilotFinishesHarderLayouts)
{
    struct Case {
        const char* what;
        std::vector<std::array<float, 4>> gates;
    };
    const Case cases[] = {
        {"first gate behind the start", {{0, 50, 16, 0}, {40, 0, 16, 90}, {0, -50, 16, 0}}},
        {"first gate edge-on to the start heading", {{30, -30, 16, 90}, {-30, -60, 16, 90}, {0, -120, 16, 0}}},
        {"sharp zigzag", {{-15, -40, 16, 0}, {15, -60, 16, 0}, {-15, -80, 16, 0}}},
        {"turn-back through one line", {{0, -40, 16, 0}, {0, -80, 16, 0}, {0, -20, 16, 0}}},
        {"gates high and low", {{0, -50, 40, 0}, {30, -100, 15, 45}, {0, -160, 60, 0}}},
        {"long way round", {{150, -150, 25, 45}, {-150, 150, 25, 45}, {0, 60, 16, 0}}},
    };
    for (const Case& c : cases) {
        Write("COURSE.OBJ", Layout(c.gates));
        // A layout that fails does not stop the loop, so one run shows which of them the autopilot
        // cannot manage.
        EXPECT_EQ(Run("fly COURSE --max-seconds 120 --step 0.02"), 0) << c.what << "\n" << out << err;
        EXPECT_TRUE(InOrder(out, {"gate 1 passed", "gate 2 passed", "gate 3 (finish) passed"})) << c.what << "\n"
                                                                                                 << out;
    }
}

TEST_F(ToolFly, BadArgumentsExitTwo)
{
    for (const char* c : {"fly", "fly COURSE --players 0", "fly COURSE --step 0", "fly COURSE --step x",
                          "fly COURSE --step 2", "fly COURSE --max-seconds -5", "fly COURSE --max-seconds",
                          "fly COURSE --autopilot", "fly COURSE OTHER"}) {
        EXPECT_EQ(Run(c), 2) << c;
        // Exactly one line break means a one-line message, with no usage text after it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
    }
}

}  // namespace
