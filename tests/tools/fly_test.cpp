// kalven-tool fly: the autopilot through the small test course and through harder layouts.
#include <cmath>

#include "tests/tools/course_fixture.h"

namespace {

using ToolFly = ToolCourse;
using Rgb3 = std::array<uint8_t, 3>;

// Where each text appears in the output, in this order; -1 where one is missing.
bool InOrder(const std::string& text, const std::vector<std::string>& parts)
{
    // Holds the end of the text matched so far; what lies before it is not looked at again.
    size_t at = 0;
    for (const std::string& p : parts) {
        // Lines between two expected texts are skipped, so the output may say more than is asked
        // for here.
        at = text.find(p, at);
        if (at == std::string::npos)
            return false;
        at += p.size();
    }
    return true;
}

TEST_F(ToolFly, FinishesTheCourseWithTheGatesInOrder)
{
    // The output is printed on failure, as it tells how far the flight came.
    ASSERT_EQ(Run("fly COURSE"), 0) << out << err;
    EXPECT_TRUE(InOrder(out, {"gate 1 passed at", "gate 2 passed at", "gate 3 (finish) passed at", "finished in",
                              "course finished", "frames per second"}))
        << out;
    EXPECT_EQ(out.find("crashed"), std::string::npos) << out;
}

TEST_F(ToolFly, TwoPlayersBothFinish)
{
    ASSERT_EQ(Run("fly COURSE --players 2 --step 0.02"), 0) << out << err;
    // With the prefix in the texts, the order is checked for one player at a time, and it does not
    // matter who is ahead at a gate.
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
    // Without the limit the autopilot would have no finish to reach; the flight is cut off and
    // reported with status 1.
    EXPECT_EQ(Run("fly COURSE --max-seconds 20"), 1) << out;
    // Rules out a flight that failed for another reason before it came to the sunk gate.
    EXPECT_NE(out.find("gate 1 passed"), std::string::npos) << out;
    EXPECT_EQ(out.find("gate 2 passed"), std::string::npos) << out;
    EXPECT_NE(out.find("course not finished"), std::string::npos) << out;
}

TEST_F(ToolFly, CourseWithoutGatesCountsAsFinishedAtOnce)
{
    Write("COURSE.OBJ", "EOF\n");
    // An empty course is a success, not an error, so the status is 0 as after a real finish.
    ASSERT_EQ(Run("fly COURSE"), 0) << out;
    EXPECT_NE(out.find("finished in 0.00 s"), std::string::npos) << out;
}

// Gates of the test course's shapes placed around the start, on its gentle ground.
std::string Layout(const std::vector<std::array<float, 4>>& gates)  // x, y, z, turn in degrees
{
    // Taken by position in the list, so a layout holds up to three gates, and a full one ends with
    // the finish.
    static const char* const shapes[] = {"gate1", "gate2", "finish3"};
    std::string s;
    for (size_t i = 0; i < gates.size(); ++i) {
        const auto& g = gates[i];
        const double a = g[3] * 3.14159265358979 / 180;
        char block[400];
        // Writes one object record: the shape, the position and the three axes. At 0 degrees the
        // axes are 1,0,0 and 0,1,0 with 0,0,1 upright. The fixed notation of %f keeps exponents
        // out of the file.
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
        // Replaces the whole object file, so the test course's own gates and other objects are
        // gone, while its ground and shapes stay in use.
        Write("COURSE.OBJ", Layout(c.gates));
        // Both pilots have to manage the six layouts, which makes twelve flights.
        for (const char* pilot : {"careful", "racing"}) {
            EXPECT_EQ(Run(std::string("fly COURSE --max-seconds 120 --step 0.02 --pilot ") + pilot), 0)
                << c.what << ", " << pilot << "\n" << out << err;
            EXPECT_TRUE(InOrder(out, {"gate 1 passed", "gate 2 passed", "gate 3 (finish) passed"}))
                << c.what << ", " << pilot << "\n" << out;
        }
    }
}

// The finish time of a flight's output; -1 without one.
double FinishTime(const std::string& out)
{
    std::smatch m;
    // Takes the first finish in the output, so for two players it is the time reported first. A
    // real time is never negative, so -1 cannot be mistaken for one.
    return std::regex_search(out, m, std::regex("finished in ([0-9.]+) s")) ? std::stod(m[1]) : -1;
}

TEST_F(ToolFly, EachGateSaysHowCloseToItsCentreAndHowLowTheLegBeforeIt)
{
    ASSERT_EQ(Run("fly COURSE"), 0) << out << err;
    // The groups are the gate's number, the finish mark if there is one, the distance from the
    // centre, the lowest height and the place where the leg began.
    const std::regex line(R"(gate (\d)( \(finish\))? passed at [0-9.]+ s, ([0-9.]+) from the opening's centre; )"
                          R"(lowest (-?[0-9.]+) over the ground since (the start|gate \d)\n)");
    // Counts the matched lines and also gives the number that the next gate must have.
    int gates = 0;
    // A line of another form is passed over without a failure; the count after the loop catches
    // that.
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it, ++gates) {
        const std::smatch& m = *it;
        EXPECT_EQ(std::stoi(m[1]), gates + 1) << out;
        // Through the opening (8 by 6): at most the half diagonal from its centre.
        EXPECT_LT(std::stod(m[3]), 5.0) << m[0];
        EXPECT_GT(std::stod(m[4]), 0.0) << m[0];
        // A leg begins at the gate before: the first line must say "the start", the second "gate
        // 1" and the third "gate 2".
        EXPECT_EQ(m[5], gates == 0 ? std::string("the start") : "gate " + std::to_string(gates)) << m[0];
    }
    EXPECT_EQ(gates, 3) << out;
}

TEST_F(ToolFly, TheRacingPilotIsTheFasterOne)
{
    ASSERT_EQ(Run("fly COURSE --pilot careful"), 0) << out;
    EXPECT_NE(out.find("careful pilot"), std::string::npos) << out;
    const double careful = FinishTime(out);
    // Two racing players fly here against the one careful flight above; the time compared is the
    // first one reported.
    ASSERT_EQ(Run("fly COURSE --pilot racing --players 2"), 0) << out;
    EXPECT_NE(out.find("racing pilot"), std::string::npos) << out;
    // A missing time would be -1 and pass as faster than the careful flight, so it is ruled out
    // first.
    EXPECT_GT(FinishTime(out), 0);
    EXPECT_LT(FinishTime(out), careful) << out;
}

TEST_F(ToolFly, TrackIsDrawnOnTheTopViewOfPreview)
{
    // The plain top view of the same course is the background that the picture with the tracks is
    // compared with.
    ASSERT_EQ(Run("preview COURSE -o top.png"), 0) << err;
    ASSERT_EQ(Run("fly COURSE --players 2 --track track.png"), 0) << out << err;
    EXPECT_NE(out.find("wrote track.png"), std::string::npos) << out;
    Picture top, track;
    ASSERT_TRUE(ReadPicture("top.png", top));
    ASSERT_TRUE(ReadPicture("track.png", track));
    // The loops below read both pictures at the same places, so a difference in size has to end
    // the test here.
    ASSERT_EQ(track.width, top.width);
    ASSERT_EQ(track.height, top.height);
    // Player one's track is magenta and player two's orange.
    const Rgb3 one{255, 0, 255}, two{255, 150, 0};
    int changed = 0;
    for (int y = 0; y < top.height; ++y)
        for (int x = 0; x < top.width; ++x)
            if (track.At(x, y) != top.At(x, y)) {
                ++changed;
                // A changed pixel must have one of the two track colours, so the drawing may not
                // disturb the map around it.
                EXPECT_TRUE(track.At(x, y) == one || track.At(x, y) == two) << x << "," << y;
            }
    // From the start (512, 512) to gate 1, 40 units north: 80 pixels of track or more.
    EXPECT_GT(changed, 80);
    // A floor for each colour, because one player's track alone could bring the total above 80.
    EXPECT_GT(track.Count(one), 20);
    EXPECT_GT(track.Count(two), 20);
}

TEST_F(ToolFly, ACrashEndsTheTrackInACross)
{
    // The origin (raw height 505) in a narrow valley: player one's start, 2.5 units east,
    // lies under the ground.
    Write("COURSE.TRN", "10 1\n0 100 100 80 70 50 70 100\n0 6 4 5 6 6 5 6\n475 400\n505 60\n535 400\n");
    // Two players are needed: a single one starts at the origin, at the bottom of the valley and
    // above the ground.
    ASSERT_EQ(Run("fly COURSE --players 2 --track track.png --max-seconds 2"), 1) << out;
    // The text ends after the first decimal, so any time below a tenth of a second fits: the crash
    // comes at once.
    EXPECT_NE(out.find("player 1: crashed at 0.0"), std::string::npos) << out;
    Picture p;
    ASSERT_TRUE(ReadPicture("track.png", p));
    // A cross of 8 units' arms round 2.5,0 (pixel 517, 512), two pixels thick.
    const Rgb3 one{255, 0, 255};
    int cross = 0;
    // Reads both diagonals through the centre. The map has two pixels to a unit, so 2.5 units east
    // of 512 is 517. Stopping at 7 keeps inside the arms.
    for (int d = -7; d <= 7; ++d)
        cross += (p.At(517 + d, 512 + d) == one) + (p.At(517 + d, 512 - d) == one);
    // Fifteen steps on two diagonals make 30 readings, the centre read twice; at least 25 must be
    // magenta, which leaves room for a few pixels drawn over.
    EXPECT_GT(cross, 24);
}

TEST_F(ToolFly, ACourseListedPastTheTwentiethRecordIsSaidToBeSo)
{
    std::string levels;
    for (int i = 0; i < 20; ++i)
        levels += "OTHER" + std::to_string(i) + "\nOther course\n1\n";
    Write("levels", levels + Read("levels"));
    // The arguments are in order and the course exists, so this is status 1, not the 2 of a wrong
    // command line.
    EXPECT_EQ(Run("fly COURSE"), 1);
    EXPECT_NE(err.find("course 'COURSE' is record 21 of the course list \"levels\" (line 61): the game reads only "
                       "the first 20"),
              std::string::npos)
        << err;
}

TEST_F(ToolFly, BadArgumentsExitTwo)
{
    // Values out of range, values that are not numbers, options without their value, an unknown
    // option, an unknown pilot and a second course are refused alike.
    for (const char* c : {"fly", "fly COURSE --players 0", "fly COURSE --step 0", "fly COURSE --step x",
                          "fly COURSE --step 2", "fly COURSE --max-seconds -5", "fly COURSE --max-seconds",
                          "fly COURSE --autopilot", "fly COURSE OTHER", "fly COURSE --pilot",
                          "fly COURSE --pilot fast", "fly COURSE --track"}) {
        EXPECT_EQ(Run(c), 2) << c;
        // The message must be a single line, which the count of line breaks shows.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
    }
}

}  // namespace
