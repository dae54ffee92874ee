// kalven-tool ground: the ground it prints is the ground the flight model meets, at the
// map's edges and at negative coordinates too.
#include <cmath>

#include "gen/generate.h"
#include "main/globals.h"
#include "object/player.h"
#include "object/world.h"
#include "platform/output.h"
#include "tests/object/player_fake_clock.h"
#include "tests/tools/course_fixture.h"
#include "voxel/map.h"

namespace {

class ToolGround : public ToolCourse {
protected:
    void SetUp() override
    {
        ToolCourse::SetUp();
        consoleSilent = true;
        generate((dir / "COURSE.TRN").string().c_str(), 12345);  // the course's seed in its levels
        consoleSilent = false;
    }
    void TearDown() override
    {
        map.fill(0);
        ToolCourse::TearDown();
    }

    // Where a glider put deep under the ground at (x, y) comes up after one step of no
    // length: half a unit above the ground the flight model reads there.
    static float FlightModelGround(float x, float y)
    {
        ScopedFakeClock clock;
        FixedHandler still;
        editing = 1;  // lifted, not crashed
        CPlayer p(&still, nullptr, CVector(x, y, -1000.0f), 160, 0);
        p.Move();
        editing = 0;
        return p.m_vPosition.Z - 0.5f;
    }
};

TEST_F(ToolGround, PrintsTheGroundTheFlightModelReadsAtEdgesAndNegativeCoordinates)
{
    struct Case {
        const char* point;
        float x, y;
        int row, col;  // the map cell the look-up reaches
    };
    const Case cases[] = {
        {"0,0", 0, 0, 0, 0},
        {"0.999,0.999", 0.999f, 0.999f, 0, 0},
        {"-0.01,0", -0.01f, 0, 0, 0},              // 64 x -0.01 truncates toward zero, to 0
        {"-0.02,0", -0.02f, 0, 511, 511},          // -1.28 truncates to -1: index -1
        {"0,-0.02", 0, -0.02f, 511, 0},            // row -1 is row 511
        {"-1,0", -1, 0, 511, 511},                 // column -1 borrows from the row above
        {"-1,5", -1, 5, 4, 511},
        {"511.99,0", 511.99f, 0, 0, 511},
        {"512,0", 512, 0, 1, 0},                   // column 512 carries into the next row
        {"0,512", 0, 512, 0, 0},                   // row 512 wraps to row 0
        {"511.5,511.5", 511.5f, 511.5f, 511, 511},
        {"-512,-512", -512, -512, 511, 0},
        {"-300.5,-200.25", -300.5f, -200.25f, 310, 211},  // column -301 borrows from row -202
        {"1000.5,-777.25", 1000.5f, -777.25f, 247, 488},  // column 1000 carries into row -777
        {"36,-26", 36, -26, 486, 36},
    };
    std::string args = "ground COURSE";
    for (const Case& c : cases)
        args += std::string(" ") + c.point;
    ASSERT_EQ(Run(args), 0) << err;
    std::istringstream lines(out);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        std::string l;
        ASSERT_TRUE(std::getline(lines, l));
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m,
                                     std::regex(R"((\S+): ground ([0-9.]+) \(final height (\d+), shade (\d+): )"
                                                R"(vegetation (\d), light (\d)\))")))
            << l;
        EXPECT_EQ(m[1], c.point);
        const long index = ((c.row * 512 + c.col) % 262144 + 262144) % 262144;
        const long cell = map[static_cast<size_t>(index)];
        EXPECT_EQ(std::stol(m[3]), cell >> 6);
        EXPECT_EQ(std::stol(m[4]), cell & 63);
        EXPECT_EQ(std::stol(m[5]), (cell >> 3) & 7);
        EXPECT_EQ(std::stol(m[6]), cell & 7);
        EXPECT_NEAR(std::stod(m[2]), cell / 1024.0, 5e-7);
        EXPECT_EQ(static_cast<float>(cell / 1024.0), FlightModelGround(c.x, c.y));
    }
    EXPECT_FALSE(std::getline(lines, args)) << "one line a point";
}

TEST_F(ToolGround, ReadsPointsFromAFile)
{
    Write("points.txt", "# along the first leg\n0,-10\n\n  0,-20  \r\n0,-30\n");
    ASSERT_EQ(Run("ground COURSE 5,5 --points points.txt"), 0) << err;
    EXPECT_TRUE(std::regex_search(out, std::regex("^5,5: ground .*\n0,-10: .*\n0,-20: .*\n0,-30: .*\n$"))) << out;
}

TEST_F(ToolGround, BadPointsAndFilesSayWhat)
{
    struct Case {
        const char* args;
        int status;
        const char* says;
    };
    Write("bad.txt", "0,0\n1,2,3\n");
    Write("huge.txt", "1e30,0\n");
    Write("binary.txt", std::string("0,0\n\0\n", 6));
    Write("long.txt", std::string(300, '1') + "\n");
    std::filesystem::create_directory(dir / "adir");
    const Case cases[] = {
        {"ground COURSE", 2, "missing X,Y"},
        {"ground", 2, "missing COURSE"},
        {"ground COURSE 1", 2, "'1' is not X,Y"},
        {"ground COURSE 1,2,3", 2, "'1,2,3' is not X,Y"},
        {"ground COURSE x,1", 2, "not X,Y"},
        {"ground COURSE nan,1", 2, "not X,Y"},
        {"ground COURSE 1e7,0", 2, "too far out"},
        {"ground COURSE 0,0 --fast", 2, "unknown option '--fast'"},
        {"ground COURSE 0,0 --points", 2, "--points needs a value"},
        {"ground COURSE --points bad.txt", 1, "bad.txt:2: point '1,2,3'"},
        {"ground COURSE --points huge.txt", 1, "huge.txt:1: point '1e30,0' too far out"},
        {"ground COURSE --points binary.txt", 1, "binary.txt:2: a NUL byte"},
        {"ground COURSE --points long.txt", 1, "long.txt:1: line longer than 200"},
        {"ground COURSE --points adir", 1, "Is a directory"},
        {"ground COURSE --points nowhere.txt", 1, "cannot open nowhere.txt"},
        {"ground COURSE --points /dev/zero", 1, "/dev/zero"},
        {"ground NOWHERE 0,0", 1, "NOWHERE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.status) << c.args;
        EXPECT_NE(err.find(c.says), std::string::npos) << c.args << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << ": " << err;
        EXPECT_EQ(out, "") << c.args;
    }
}

}  // namespace
