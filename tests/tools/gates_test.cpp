// kalven-tool gates: gates placed from waypoints on the small test course, what they
// keep of the course, and waypoint files that are refused.
#include <cmath>

#include "tests/tools/course_fixture.h"

namespace {

// One gate block of a written world file.
struct GateBlock {
    // The name after "USE:", such as gate1 or finish3.
    std::string shape;
    // The four triples in file order: the origin, then the axes. The tests below take c1 as the
    // side, c2 as the way the gate faces and c3 as up.
    float pos[3], c1[3], c2[3], c3[3];
};

// Reads the OBJECT blocks in file order and counts on a fixed layout: the USE line straight after
// OBJECT, then four lines of three numbers. Blank and comment lines inside a block are not
// skipped, so for an object written with such lines only the number of blocks can be relied on.
std::vector<GateBlock> Blocks(const std::string& text)
{
    std::vector<GateBlock> blocks;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        if (l != "OBJECT")
            continue;
        GateBlock b;
        std::getline(in, l);
        b.shape = l.substr(4);
        for (float* v : {b.pos, b.c1, b.c2, b.c3}) {
            std::getline(in, l);
            sscanf(l.c_str(), "%f,%f,%f", &v[0], &v[1], &v[2]);
        }
        blocks.push_back(b);
    }
    return blocks;
}

class ToolGates : public ToolCourse {
protected:
    void SetUp() override
    {
        ToolCourse::SetUp();
        Write("route.txt", "# the test course's three gates\n0,-40\n25,-90,3   # a higher opening\n5,-150 fit=4\n");
    }
    // The ground the tool reads at a point.
    float Ground(float x, float y)
    {
        char point[64];
        snprintf(point, sizeof point, "%.4f,%.4f", static_cast<double>(x), static_cast<double>(y));
        EXPECT_EQ(Run(std::string("ground COURSE ") + point), 0) << err;
        // The line reads like "X,Y: ground 12.5 (final height ...": 7 skips the word and its
        // space, and stof stops at the blank before the bracket. The run replaces out, so a test
        // must look at an earlier command's output before it calls this.
        return std::stof(out.substr(out.find("ground ") + 7));
    }
};

TEST_F(ToolGates, PlacesNumberedGatesAlongTheRouteClearOfTheGround)
{
    const std::string levels = Read("levels");
    ASSERT_EQ(Run("gates COURSE route.txt -o NEW.OBJ"), 0) << out << err;
    EXPECT_NE(out.find("wrote NEW.OBJ: 3 gates"), std::string::npos) << out;
    EXPECT_EQ(Read("levels"), levels) << "the course list is only read";
    const std::string text = Read("NEW.OBJ");
    const std::vector<GateBlock> gates = Blocks(text);
    ASSERT_EQ(gates.size(), 3u) << text;
    EXPECT_EQ(text.substr(text.size() - 4), "EOF\n");
    // The last waypoint takes the finish shape, yet its number goes on counting: three waypoints
    // give gate1, gate2, finish3.
    const char* const shapes[] = {"gate1", "gate2", "finish3"};
    // Clearances from route.txt: the second waypoint asks for 3, the others name none and get 2.
    const float clear[] = {2, 3, 2};
    // The route begins at the start point, 0,0, so the first gate is judged by the way from there.
    float lastX = 0, lastY = 0;
    for (size_t i = 0; i < gates.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const GateBlock& g = gates[i];
        EXPECT_EQ(g.shape, shapes[i]);
        // Upright, c1 the flyer's left of c2, and facing the way the route comes in.
        EXPECT_EQ(g.c3[0], 0.0f);
        EXPECT_EQ(g.c3[1], 0.0f);
        EXPECT_EQ(g.c3[2], 1.0f);
        // c1 is c2 turned a quarter: c1 = (c2.y, -c2.x). A gate facing (0,-1) has c1 (-1,0).
        EXPECT_NEAR(g.c1[0], g.c2[1], 1e-6);
        EXPECT_NEAR(g.c1[1], -g.c2[0], 1e-6);
        EXPECT_NEAR(std::hypot(g.c2[0], g.c2[1]), 1.0, 1e-5);
        // A positive dot product of the step from the last gate and c2 means less than a quarter
        // turn between them. From 0,0 to 0,-40 with c2 (0,-1) it is 40.
        EXPECT_GT((g.pos[0] - lastX) * g.c2[0] + (g.pos[1] - lastY) * g.c2[1], 0.0f);
        lastX = g.pos[0];
        lastY = g.pos[1];
        // The test course's gates open from their origin up to 6 above it and 4 to each
        // side: the lower edge stands `clear` over the highest ground under the opening.
        float highest = -1e9f;
        // Fifteen samples 0.6 apart, reaching 0.2 past the opening on both sides. The bound is
        // 4.21 and not 4.2 so that rounding in the added steps does not lose the last one.
        for (float s = -4.2f; s <= 4.21f; s += 0.6f)
            highest = std::max(highest, Ground(g.pos[0] + s * g.c1[0], g.pos[1] + s * g.c1[1]));
        EXPECT_GE(g.pos[2] - highest, clear[i] - 1e-4f);
        EXPECT_LT(g.pos[2] - highest, clear[i] + 0.5f) << "no higher than the rules ask on gentle ground";
    }
    EXPECT_NE(gates[2].pos[1], -150.0f) << "fit=4 lets the last gate move";

    // check and fly read the course by its name, so the new file has to take the place of
    // COURSE.OBJ first.
    std::filesystem::rename(dir / "NEW.OBJ", dir / "COURSE.OBJ");
    EXPECT_EQ(Run("check COURSE"), 0) << out;
    EXPECT_EQ(Run("fly COURSE"), 0) << out;
}

TEST_F(ToolGates, KeepsTheCoursesOtherObjectsWhenAsked)
{
    ASSERT_EQ(Run("gates COURSE route.txt -o NEW.OBJ"), 0) << out << err;
    EXPECT_EQ(Read("NEW.OBJ").find("USE:tower"), std::string::npos);
    // The course file, with a comment, a shape of its own and one object of it.
    Edit("COURSE.OBJ", "EOF\n",
         "% a hut\nBREP\nNAME:hut\nLOOKS:1\nVERTICES:3\n0,0,0\n1,0,0\n0,0,1\nPOLYS:1\nCOLOR:5\nPOLYPOINTS:3\n0\n1\n2\n"
         "OBJECT\nUSE:hut\n\n% placed by hand\n1,2,3\n1,0,0\n0,1,0\n0,0,1\nEOF\n");
    // Input and output are the same file here, so its objects must be read before it is replaced.
    // The two kept are the tower and the hut.
    ASSERT_EQ(Run("gates COURSE route.txt -o COURSE.OBJ --keep-objects"), 0) << out << err;
    EXPECT_NE(out.find("3 gates and 2 other objects kept"), std::string::npos) << out;
    const std::string text = Read("COURSE.OBJ");
    for (const char* kept : {"% Three gates and a tower\n", "USE:tower\n-15.000000,-70.000000,8.000000\n",
                             "% a hut\nBREP\nNAME:hut\n", "USE:hut\n\n% placed by hand\n1,2,3\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    // The old gates are gone, the new ones follow what was kept.
    EXPECT_EQ(text.find("25.000000,-90.000000,12.500000"), std::string::npos) << text;
    EXPECT_LT(text.find("USE:hut"), text.find("USE:gate1"));
    // Three new gates, the tower and the hut; old gates kept as well would make it more.
    EXPECT_EQ(Blocks(text).size(), 5u);
    EXPECT_EQ(Run("check COURSE"), 0) << out;

    // Run again, the file keeps the same objects and gates: nothing piles up.
    ASSERT_EQ(Run("gates COURSE route.txt -o COURSE.OBJ --keep-objects"), 0) << out << err;
    EXPECT_EQ(Read("COURSE.OBJ"), text);
}

TEST_F(ToolGates, WritesAnywhereFromAnyDataDirectory)
{
    std::filesystem::create_directory(dir / "out");
    ASSERT_EQ(Run("gates COURSE route.txt -o out/COURSE.OBJ"), 0) << out << err;
    EXPECT_EQ(Blocks(Read("out/COURSE.OBJ")).size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "levels"));
}

TEST_F(ToolGates, RefusesFaultyWaypointsAndGatesThatCannotStandWritingNothing)
{
    struct Case {
        const char* what;
        std::string route;
        const char* says;  // in the output
    };
    std::filesystem::create_directory(dir / "adir");
    // Turning back is laid to gate 2, where the way in and the way out are opposed. Four waypoints
    // make the third a middle gate, for which the course has no shape. The clearance 59 is within
    // 0.1 to 60, so that case gets past the reading and fails on height. The NUL case gives its
    // length, 8, since a plain literal would end at the NUL.
    const Case cases[] = {
        {"no waypoint", "# nothing\n\n", "no waypoint"},
        {"one number", "0,-40\n7\n", "route.txt:2: '7' is neither X,Y nor X,Y,CLEARANCE"},
        {"not a number", "0,-40\nx,5\n", "route.txt:2: X 'x' is not a number"},
        {"absurd coordinate", "1e300,-40\n", "route.txt:1: X 1e300 outside -10000 to 10000"},
        {"infinite coordinate", "0,-inf\n", "route.txt:1: Y '-inf' is not a number"},
        {"absurd clearance", "0,-40,5000\n", "route.txt:1: clearance 5000 outside 0.1 to 60"},
        {"negative fit", "0,-40 fit=-2\n", "fit -2 outside 0 to 20"},
        {"unknown word", "0,-40 tilt=3\n", "'tilt=3' is none of fit=R, z=Z, heading=H"},
        {"word twice", "0,-40 fit=1 fit=2\n", "fit given twice"},
        {"heading beyond a turn", "0,-40 heading=9999\n", "heading 9999 outside 0 to 2560"},
        {"more gates than shapes", "0,-40\n0,-80\n0,-120\n0,-160\n", "no gate shape \"gate3\""},
        {"on the start point", "0,0\n0,-40\n5,-90\n", "route.txt:1: gate 1: waypoint on the start point"},
        {"twice in one place", "0,-40\n0,-40\n5,-90\n", "route.txt:2: gate 2: waypoint on the previous one"},
        {"turning straight back", "0,-40\n0,-80\n0,-40.5\n", "route.txt:2: gate 2: the route turns straight back"},
        {"above the ceiling", "0,-40\n25,-90,59\n5,-150\n", "route.txt:2: gate 2: at 25.0,-90.0 needs height"},
        {"a NUL byte", std::string("0,-40\n\0\n", 8), "route.txt:2: a NUL byte"},
        {"a runaway line", std::string(5000, '7'), "route.txt:1: line longer than 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("route.txt", c.route);
        EXPECT_EQ(Run("gates COURSE route.txt -o NEW.OBJ"), 1) << out << err;
        EXPECT_NE((out + err).find(c.says), std::string::npos) << out << err;
        EXPECT_FALSE(std::filesystem::exists(dir / "NEW.OBJ"));
    }
    // The course's own file is left as it was.
    const std::string before = Read("COURSE.OBJ");
    // Now the output exists already: a refusal must leave every byte of it.
    Write("route.txt", "0,-40,60\n");
    EXPECT_EQ(Run("gates COURSE route.txt -o COURSE.OBJ"), 1);
    EXPECT_EQ(Read("COURSE.OBJ"), before);
    // /dev/zero has no end and no line break, so the tool must give up on it and not read on.
    for (const char* file : {"adir", "/dev/zero", "nowhere.txt"}) {
        EXPECT_EQ(Run(std::string("gates COURSE ") + file + " -o NEW.OBJ"), 1) << file;
        EXPECT_NE(out.find(file), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir / "NEW.OBJ"));
    }
}

TEST_F(ToolGates, BadArgumentsExitTwo)
{
    // Misuse exits with 2 and a single line on stderr. The last entry shows that --keep is not
    // taken as short for --keep-objects.
    for (const char* c : {"gates", "gates COURSE", "gates COURSE route.txt", "gates COURSE route.txt -o",
                          "gates COURSE route.txt extra -o x.OBJ", "gates COURSE route.txt -o x.OBJ --keep"}) {
        EXPECT_EQ(Run(c), 2) << c;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
    }
    EXPECT_EQ(Run("gates NOWHERE route.txt -o x.OBJ"), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "x.OBJ"));
}

// A scratch copy of the shipped data directory.
class ToolGatesShipped : public ToolCourse {
protected:
    // The base fixture's test course is wiped and the shipped data copied in its place, so a test
    // can overwrite course files without touching the shipped ones.
    void SetUp() override
    {
        ToolCourse::SetUp();
        std::filesystem::remove_all(dir);
        std::filesystem::copy(KALVEN_SHIPPED_DATA, dir, std::filesystem::copy_options::recursive);
    }
};

TEST_F(ToolGatesShipped, ARouteOnAShippedCoursePassesTheStrictCheckAndIsFlownByBothPilots)
{
    Write("route.txt", "0,-60,3\n40,-130,3\n110,-95,3 fit=4\n150,-10,3\n130,70\n");
    ASSERT_EQ(Run("gates MEADOW route.txt -o MEADOW.OBJ --keep-objects"), 0) << out << err;
    EXPECT_NE(out.find("wrote MEADOW.OBJ: 5 gates and 4 other objects kept"), std::string::npos) << out;
    EXPECT_EQ(Run("check MEADOW --strict"), 0) << out;
    // Four flights: both pilots, each with one and with two players. The finish gate is looked for
    // besides the exit status.
    for (const char* pilot : {"careful", "racing"})
        for (const char* players : {"1", "2"}) {
            SCOPED_TRACE(std::string(pilot) + " pilot, " + players + " players");
            EXPECT_EQ(Run(std::string("fly MEADOW --pilot ") + pilot + " --players " + players), 0) << out;
            EXPECT_NE(out.find("gate 5 (finish) passed"), std::string::npos) << out;
        }
}

}  // namespace
