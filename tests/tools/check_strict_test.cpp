// kalven-tool check --strict: the course guide's rules as warnings, each shown by a copy
// of the test course that breaks it; without --strict they stay silent.
#include <functional>

#include "tests/tools/course_fixture.h"

namespace {

// A height curve that puts the origin (always raw height 505) in a valley between
// slopes: `band` raw steps either way rise to final height `rim`.
std::string Valley(int band, int rim)
{
    // The three closing lines are control points in rising raw height, which needs a positive
    // `band`. Valley(40, 300) gives 465 300, 505 60 and 545 300: the ground falls to 60 at the
    // origin and climbs to 300 on both sides.
    return "10 1\n0 100 100 80 70 50 70 100\n0 6 4 5 6 6 5 6\n" + std::to_string(505 - band) + " " +
           std::to_string(rim) + "\n505 60\n" + std::to_string(505 + band) + " " + std::to_string(rim) + "\n";
}

// Empty, since the scratch course and its helpers come from ToolCourse; the lambdas in the fault
// table take this type by reference.
class ToolCheckStrict : public ToolCourse {};

TEST_F(ToolCheckStrict, TheTestCoursePasses)
{
    // The baseline for the cases below: a warning there can only come from the change made, not
    // from the course itself.
    EXPECT_EQ(Run("check COURSE --strict"), 0) << out;
    EXPECT_EQ(out, "COURSE: no problems\n");
}

TEST_F(ToolCheckStrict, EachBrokenRuleIsAWarningWithFileAndLine)
{
    struct Case {
        const char* what;
        std::function<void(ToolCheckStrict&)> breakIt;
        // The text may stop before a measured value, as in "a post ends ", so that the exact
        // figure is not pinned down.
        const char* says;  // a whole line's start
    };
    // Two of the angles can be worked out. Sharp turn: the leg from 0,0 to gate 1 at 0,-40 runs
    // 0,-40 and the next one -10,30; their cosine is -1200 / (40 * 31.62) = -0.949, so 162
    // degrees. Skewed: c1 moves from 30 degrees to 0 while c2 stays at 120.
    const Case cases[] = {
        {"posts in the air",
         [](ToolCheckStrict& t) { t.Edit("COURSE.OBJ", "0.000000,-40.000000,10.500000", "0.000000,-40.000000,20.0"); },
         "COURSE.OBJ:3: warning: gate 1: a post ends "},
        {"above 66",
         [](ToolCheckStrict& t) { t.Edit("COURSE.OBJ", "5.000000,-150.000000,15.500000", "5.000000,-150.000000,64"); },
         "COURSE.OBJ:15: warning: gate 3 stands at height 67.00, above 66"},
        {"not upright", [](ToolCheckStrict& t) { t.Edit("COURSE.OBJ", "0.000000,0.000000,1.000000\nOBJECT\nUSE:finish3",
                                                        "0.1,0.000000,0.995\nOBJECT\nUSE:finish3"); },
         "COURSE.OBJ:9: warning: gate 2 is not upright: its c3 is 0.1,0,0.995, not 0,0,1"},
        {"skewed", [](ToolCheckStrict& t) { t.Edit("COURSE.OBJ", "0.866025,0.500000,0.000000", "1,0,0"); },
         "COURSE.OBJ:9: warning: gate 2 is skewed: its c1 and c2 stand 120.0 degrees apart, not 90"},
        {"a gap in the numbers", [](ToolCheckStrict& t) { t.Edit("OBJECTS", "GOAL\n3,1", "GOAL\n4,1"); },
         "COURSE.OBJ:15: warning: no gate 3: gate 4 follows gate 2"},
        {"numbered from 0", [](ToolCheckStrict& t) { t.Edit("OBJECTS", "GOAL\n1,0", "GOAL\n0,0"); },
         "COURSE.OBJ:3: warning: the gates are numbered from 0, not from 1"},
        {"a sharp turn",
         [](ToolCheckStrict& t) { t.Edit("COURSE.OBJ", "25.000000,-90.000000,12.500000", "-10.000000,-10.000000,12.5"); },
         "COURSE.OBJ:3: warning: the route turns 162 degrees at gate 1 (toward gate 2): more than a right angle"},
        {"ground ahead of the start", [](ToolCheckStrict& t) { t.Write("COURSE.TRN", Valley(40, 300)); },
         "COURSE.TRN:0: warning: the ground 7.25 ahead of player one's start in one-player flights (0.0,-7.25) rises"},
    };
    for (const Case& c : cases) {
        // Names the case in any failure below, including one inside Edit, whose own message knows
        // just the text and the file.
        SCOPED_TRACE(c.what);
        // The old copy must go first: copying onto existing files is an error, and the line
        // numbers expected here count on a course with a single change.
        std::filesystem::remove_all(dir);
        std::filesystem::copy(KALVEN_TEST_DATA "/course", dir, std::filesystem::copy_options::recursive);
        c.breakIt(*this);
        EXPECT_EQ(Run("check COURSE --strict"), 1) << out;
        // The text has to begin a line: either the output starts with it or a line break stands
        // right before it.
        EXPECT_TRUE(out.rfind(c.says, 0) == 0 || out.find(std::string("\n") + c.says) != std::string::npos) << out;
        EXPECT_TRUE(std::regex_search(out, std::regex("\nCOURSE: \\d+ problems?, \\d+ warnings?\n$"))) << out;
        // Without --strict only what breaks the game counts.
        Run("check COURSE");
        // Run has replaced `out` by now, so the checks of the strict output have to come before
        // that second run.
        EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    }
}

TEST_F(ToolCheckStrict, WarningsComeAfterTheProblems)
{
    // One real problem and, with the next edit, one broken guide rule, so that both kinds appear
    // in the same output.
    Edit("COURSE.OBJ", "0.000000,-40.000000,10.500000", "0.000000,-40.000000,5.000000");  // under the ground
    Edit("OBJECTS", "GOAL\n3,1", "GOAL\n4,1");
    EXPECT_EQ(Run("check COURSE --strict"), 1);
    // The pattern must match the whole output, so a further line, another order or a plural in the
    // counts fails the test.
    EXPECT_TRUE(std::regex_match(out, std::regex("COURSE.OBJ:3: gate 1: the bottom [^\n]*\n"
                                                 "COURSE.OBJ:15: warning: no gate 3[^\n]*\n"
                                                 "COURSE: 1 problem, 1 warning\n")))
        << out;
}

}  // namespace
