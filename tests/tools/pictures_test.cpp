// kalven-tool shot, preview and icon on the small test course.
#include "tests/tools/course_fixture.h"

namespace {

using Rgb3 = std::array<uint8_t, 3>;
// The tests compare whole pixels with these colours, so a shade one step off counts as a different
// colour. The preview and icon tests reuse SKY the other way round: a view from above must hold
// none of it.
constexpr Rgb3 SKY{30, 65, 110};     // entry 255 in every flight
constexpr Rgb3 BLACK{0, 0, 0};       // entry 0: the cleared page
constexpr Rgb3 FONT{250, 250, 250};  // entry 196 of the course's COLORS: the font's strokes

// The gates' ramp (entries 128 to 159, dark to bright red) and nothing of the landscape.
bool IsGateColour(const Rgb3& c) { return c[0] >= 70 && c[0] > c[1] + 60 && c[1] <= 130; }

// Scans the full height of the columns x0 to x1, both included, so 0 and 319 cover a picture 320
// wide. The caller keeps x1 below p.width, because no bound is checked here.
int GatePixels(const Picture& p, int x0, int x1)
{
    int n = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = x0; x <= x1; ++x)
            n += IsGateColour(p.At(x, y));
    return n;
}

using ToolShot = ToolCourse;

TEST_F(ToolShot, OnePlayerWindowWithGatesInView)
{
    // The start: 10 units above the ground at the origin (9.89), looking down the course.
    ASSERT_EQ(Run("shot COURSE --at 0,0,19.9 --heading 0 -o shot.png"), 0) << err;
    Picture p;
    bool paletted = false;
    ASSERT_TRUE(ReadPicture("shot.png", p, &paletted));
    EXPECT_TRUE(paletted);
    // The size is asserted before any pixel is read, since At(319, 0) below relies on it.
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    EXPECT_EQ(p.At(0, 0), SKY);
    EXPECT_EQ(p.At(319, 0), SKY);
    const int sky = p.Count(SKY);
    // The sky must fill more than 40 and fewer than 120 full rows' worth of the 200, that is 12800
    // to 38400 pixels, which leaves room for small changes in the horizon.
    EXPECT_GT(sky, 320 * 40);
    EXPECT_LT(sky, 320 * 120);
    EXPECT_GT(GatePixels(p, 0, 319), 500);  // gate 1 straight ahead, 40 units away
    EXPECT_GT(p.Count(FONT), 50);           // the instruments
    // A single window covers the whole page, so no pixel may keep the cleared colour.
    EXPECT_EQ(p.Count(BLACK), 0);
}

TEST_F(ToolShot, LookingBackShowsNoGate)
{
    // Same eye as in the test before, turned right round by heading 1280, so the gate ahead at
    // heading 0 must leave no pixel.
    ASSERT_EQ(Run("shot COURSE --at 0,0,19.9 --heading 1280 -o back.png"), 0) << err;
    Picture p;
    ASSERT_TRUE(ReadPicture("back.png", p));
    EXPECT_EQ(GatePixels(p, 0, 319), 0);
    // Without this, a picture with nothing drawn in it would also pass the check for no gates.
    EXPECT_GT(p.Count(FONT), 50);
}

TEST_F(ToolShot, BankTiltsTheHorizon)
{
    ASSERT_EQ(Run("shot COURSE --at 0,0,19.9 --heading 0 --roll 0.2 -o bank.png"), 0) << err;
    Picture p;
    ASSERT_TRUE(ReadPicture("bank.png", p));
    // Counts sky pixels from the top of column x down to the first other colour. The height is
    // tested before the pixel, so a column that is all sky ends at p.height. With the horizon 32
    // rows off each way the two edges differ by about 64, and the limit of 40 leaves slack.
    auto skyRows = [&](int x) {
        int n = 0;
        while (n < p.height && p.At(x, n) == SKY)
            ++n;
        return n;
    };
    // The horizon row is 32 rows higher at the left edge and 32 lower at the right.
    EXPECT_GT(skyRows(319) - skyRows(0), 40);
}

TEST_F(ToolShot, TwoPlayersGetTheHalvesAndTheGapStaysBlack)
{
    ASSERT_EQ(Run("shot COURSE --at 0,0,19.9 --heading 0 --players 2 -o two.png"), 0) << err;
    Picture p;
    ASSERT_TRUE(ReadPicture("two.png", p));
    ASSERT_EQ(p.width, 320);
    // The page splits into 158 + 4 + 158 columns: 0 to 157, the gap 158 to 161, and 162 to 319.
    // ASSERT stops at the first wrong pixel instead of reporting up to 800.
    for (int x = 158; x <= 161; ++x)
        for (int y = 0; y < 200; ++y)
            ASSERT_EQ(p.At(x, y), BLACK) << x << "," << y;
    // The gap alone accounts for 800 black pixels, so an equal total proves that neither half has
    // a black one.
    EXPECT_EQ(p.Count(BLACK), 4 * 200);
    EXPECT_GT(GatePixels(p, 0, 157), 200);
    EXPECT_GT(GatePixels(p, 162, 319), 200);
    // Each half has its own instruments.
    int left = 0, right = 0;
    for (int y = 180; y < 190; ++y)
        for (int x = 0; x < 158; ++x) {
            // Adding 162 maps a column of the left half to the same place in the right one: 0 to
            // 162 and 157 to 319.
            left += p.At(x, y) == FONT;
            right += p.At(x + 162, y) == FONT;
        }
    EXPECT_GT(left, 30);
    EXPECT_GT(right, 30);
}

TEST_F(ToolShot, AnEyeNoGliderReachesIsDrawnWithAWarning)
{
    struct Case {
        const char* at;
        const char* says;  // on stderr; "" for none
    };
    const Case cases[] = {
        {"0,0,19.9", ""},  // the ground at the origin is 9.9 units high
        {"0,0,5", "warning: the eye at height 5.00 is under the ground (9.89 there)"},
        {"0,0,75", "warning: the eye at height 75.00 is above the ceiling at 70"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(std::string("shot COURSE --heading 0 -o eye.png --at ") + c.at), 0) << c.at;
        EXPECT_TRUE(std::filesystem::exists(dir / "eye.png")) << c.at;
        // A warning need only appear somewhere in stderr, but the plain case demands that stderr
        // be empty, so a stray message fails it.
        if (*c.says)
            EXPECT_NE(err.find(c.says), std::string::npos) << c.at << ": " << err;
        else
            EXPECT_EQ(err, "") << c.at;
    }
}

TEST_F(ToolShot, BadArgumentsExitTwoWithOneLine)
{
    // Each command breaks one rule: an option, value or course missing, a malformed position, a
    // value out of range, an unknown option or a second course.
    const char* const cases[] = {
        "shot COURSE --heading 0 -o x.png",
        "shot COURSE --at 0,0 --heading 0 -o x.png",
        "shot COURSE --at 0,0,a --heading 0 -o x.png",
        "shot COURSE --at 0,0,20 -o x.png",
        "shot COURSE --at 0,0,20 --heading 2561 -o x.png",
        "shot COURSE --at 0,0,20 --heading -1 -o x.png",
        "shot COURSE --at 0,0,20 --heading 0 --roll 0.5 -o x.png",
        "shot COURSE --at 0,0,20 --heading 0 --players 3 -o x.png",
        "shot COURSE --at 0,0,20 --heading 0",
        "shot COURSE --at 0,0,20 --heading 0 -o x.png --fast",
        "shot --at 0,0,20 --heading 0 -o x.png",
        "shot COURSE OTHER --at 0,0,20 --heading 0 -o x.png",
        "shot COURSE --at 0,0,20 --heading 0 -o",
    };
    for (const char* c : cases) {
        EXPECT_EQ(Run(c), 2) << c;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.png")) << c;
    }
    // Help is a success and goes to stdout, unlike the usage errors above.
    EXPECT_EQ(Run("shot --help"), 0);
    EXPECT_NE(out.find("--heading"), std::string::npos);
}

TEST_F(ToolShot, UnknownCourseFails)
{
    // The arguments are well formed here, so the status is 1, not the 2 of a usage error.
    EXPECT_EQ(Run("shot NOWHERE --at 0,0,20 --heading 0 -o x.png"), 1);
    EXPECT_NE(err.find("NOWHERE"), std::string::npos);
}

using ToolPreview = ToolCourse;

TEST_F(ToolPreview, TopViewWithGatesAndStart)
{
    ASSERT_EQ(Run("preview COURSE -o top.png"), 0) << err;
    Picture p;
    ASSERT_TRUE(ReadPicture("top.png", p));
    ASSERT_EQ(p.width, 1024);
    ASSERT_EQ(p.height, 1024);
    const Rgb3 gate{255, 230, 40}, finish{255, 60, 40}, start{40, 255, 255};
    EXPECT_GT(p.Count(gate), 20);
    EXPECT_GT(p.Count(finish), 20);
    EXPECT_GT(p.Count(start), 20);
    // The start point sits in the middle; gate 1 is 40 units up from it (heading 0 is up).
    EXPECT_EQ(p.At(512, 512), start);
    // The default scale draws 2 pixels per unit, so 40 units make 80 rows, and rows count
    // downwards.
    EXPECT_EQ(p.At(512, 512 - 80), gate);
    EXPECT_EQ(p.Count(SKY), 0);

    // At scale 1 the side halves to 512, so both pictures span the same 512 units.
    ASSERT_EQ(Run("preview COURSE -o small.png --scale 1"), 0) << err;
    ASSERT_TRUE(ReadPicture("small.png", p));
    EXPECT_EQ(p.width, 512);
}

TEST_F(ToolPreview, TheFinishLabelNearTheStartStandsClearOfTheStartLabel)
{
    // This picture has to be made before Edit changes the course file, as it is the measure for
    // the second one.
    ASSERT_EQ(Run("preview COURSE -o far.png"), 0) << err;
    // The finish 14 units south of the start: its label would sit on "start".
    Edit("COURSE.OBJ", "5.000000,-150.000000,15.500000", "0.000000,14.000000,15.500000");
    ASSERT_EQ(Run("preview COURSE -o near.png"), 0) << err;
    Picture far, near;
    ASSERT_TRUE(ReadPicture("far.png", far));
    ASSERT_TRUE(ReadPicture("near.png", near));
    const Rgb3 finish{255, 60, 40}, start{40, 255, 255};
    // The bar and the "3 Finish" label, and the start mark and its label, all in view.
    EXPECT_EQ(near.Count(finish), far.Count(finish));
    // If one label covered part of the other, the covered colour would lose pixels and its count
    // would fall below that of the far picture.
    EXPECT_EQ(near.Count(start), far.Count(start));
}

TEST_F(ToolPreview, BadArgumentsExitTwo)
{
    for (const char* c : {"preview COURSE", "preview -o x.png", "preview COURSE -o x.png --scale 9",
                          "preview COURSE -o x.png --scale", "preview COURSE -o x.png --top"}) {
        EXPECT_EQ(Run(c), 2) << c;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
    }
}

using ToolIcon = ToolCourse;

TEST_F(ToolIcon, SquareOfTheCourseWithItsGates)
{
    const Rgb3 gate{255, 230, 40}, finish{255, 60, 40}, route{255, 255, 255};
    // The options come in both orders, and the first case gives no size, which fixes the default
    // at 64.
    const struct {
        const char* args;
        int size;
        bool route;
    } cases[] = {
        {"icon COURSE -o icon.png", 64, true},
        {"icon COURSE -o icon.png --size 256", 256, true},
        {"icon COURSE --size 16 -o icon.png", 16, false},  // too small for the route
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(c.args), 0) << c.args << ": " << err;
        Picture p;
        ASSERT_TRUE(ReadPicture("icon.png", p)) << c.args;
        ASSERT_EQ(p.width, c.size) << c.args;
        ASSERT_EQ(p.height, c.size) << c.args;
        EXPECT_GT(p.Count(gate), 0) << c.args;
        EXPECT_GT(p.Count(finish), 0) << c.args;
        // Comparing the two bools checks both ways: the route must show at 64 and 256 and must be
        // absent at 16.
        EXPECT_EQ(p.Count(route) > 0, c.route) << c.args;
        EXPECT_EQ(p.Count(SKY), 0) << c.args;
    }
}

TEST_F(ToolIcon, BadArgumentsExitTwo)
{
    // Sizes 16 and 256 are accepted in the test above, while 8 and 513 lie outside the range and
    // must be refused.
    for (const char* c : {"icon COURSE", "icon -o x.png", "icon COURSE -o x.png --size 8",
                          "icon COURSE -o x.png --size 513", "icon COURSE -o x.png --size"}) {
        EXPECT_EQ(Run(c), 2) << c;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c << ": " << err;
    }
}

}  // namespace
