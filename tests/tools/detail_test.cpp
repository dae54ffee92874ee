// High detail through the tool and the options: kalven-tool shot --detail N on the small
// test course (golden frames of their own), and the game's --detail and detail = N.
#include "tests/tools/course_fixture.h"

#include "tests/gen/gen_util.h"
#include "main/options.h"

namespace {

uint32_t Fnv1a(const std::vector<uint8_t>& bytes)
{
    // The 32-bit FNV-1a hash with its standard start value and prime; the product wraps modulo
    // 2^32, which the unsigned type guarantees.
    uint32_t h = 2166136261u;
    for (const uint8_t b : bytes)
        h = (h ^ b) * 16777619u;
    return h;
}

using DetailShot = ToolCourse;

TEST_F(DetailShot, GoldenFrames)
{
    // The size grows with the detail: 320 by 200 times 2 is 640 by 400, times 4 it is 1280 by 800.
    // A second player does not change it.
    const struct {
        const char* args;
        int width, height;
        uint32_t hash;
    } cases[] = {
        {"--heading 0 --detail 2", 640, 400, 2301719217u},
        {"--heading 0 --detail 4", 1280, 800, 1857095068u},
        {"--heading 100 --roll 0.2 --detail 4", 1280, 800, 670114072u},
        {"--heading 0 --players 2 --detail 2", 640, 400, 2126440424u},
        {"--heading 0 --detail 2 --view-distance 300", 640, 400, 250386939u},
    };
    for (const auto& c : cases) {
        // Stops at a failed shot, since d.png would still hold the picture of the case before and
        // be compared in its place.
        ASSERT_EQ(Run(std::string("shot COURSE --at 0,0,19.9 -o d.png ") + c.args), 0) << err;
        Picture p;
        ASSERT_TRUE(ReadPicture("d.png", p));
        EXPECT_EQ(p.width, c.width) << c.args;
        EXPECT_EQ(p.height, c.height) << c.args;
        // The hash covers the decoded pixels, not the file's bytes, and knows nothing of the
        // picture's shape, hence the separate size checks.
        EXPECT_EQ(Fnv1a(p.rgb), c.hash) << c.args;
    }
}

TEST_F(DetailShot, DetailOneIsTheOriginalShot)
{
    ASSERT_EQ(Run("shot COURSE --at 0,0,19.9 --heading 0 -o a.png"), 0) << err;
    // At detail 1 even the longest view distance accepted must leave the picture as it is.
    ASSERT_EQ(Run("shot COURSE --at 0,0,19.9 --heading 0 --detail 1 --view-distance 400 -o b.png"), 0) << err;
    EXPECT_EQ(Read("a.png"), Read("b.png"));
}

TEST_F(DetailShot, BadValuesAreRefused)
{
    // 149 and 401 lie just outside the accepted range of 150 to 400; 16 lies above the largest
    // detail, 8.
    for (const char* bad : {"--detail 3", "--detail 16", "--detail x", "--view-distance 149", "--view-distance 401"}) {
        EXPECT_EQ(Run(std::string("shot COURSE --at 0,0,19.9 --heading 0 -o x.png ") + bad), 2) << bad;
        // Cuts the option's name off at the blank, so "--detail 3" must be answered with a message
        // that names --detail.
        EXPECT_NE(err.find(std::string(bad).substr(0, std::string(bad).find(' '))), std::string::npos) << err;
    }
}

int Parse(std::vector<std::string> args, COptions& o)
{
    // Has to come before the pointers are taken, as an insertion moves the strings that they point
    // into.
    args.insert(args.begin(), "kalven");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStderr();
    const int status = ParseOptions(static_cast<int>(argv.size()), argv.data(), o, "1.0");
    testing::internal::GetCapturedStderr();
    return status;
}

TEST(DetailOptions, CommandLineAndSettingsFile)
{
    // Status -1 stands for accepted options and 2 for a refusal, after which the defaults 1 and
    // 150 must still be there.
    const struct {
        std::vector<std::string> args;
        int status, detail, viewDistance;
    } cases[] = {
        {{}, -1, 1, 150},
        {{"--detail", "4"}, -1, 4, 150},
        {{"--detail=8", "--view-distance", "400"}, -1, 8, 400},
        {{"--detail", "3"}, 2, 1, 150},
        {{"--detail", "0"}, 2, 1, 150},
        {{"--view-distance", "100"}, 2, 1, 150},
    };
    for (const auto& c : cases) {
        COptions o;
        EXPECT_EQ(Parse(c.args, o), c.status) << testing::PrintToString(c.args);
        EXPECT_EQ(o.detail, c.detail) << testing::PrintToString(c.args);
        EXPECT_EQ(o.viewDistance, c.viewDistance) << testing::PrintToString(c.args);
    }

    CScratchDir dir;
    // The second detail line is the bad one; it must not undo the good value read before it.
    const std::string cfg = dir.Write("kalven.cfg", "detail = 2\nview-distance = 250\ndetail = 5\n");
    COptions o;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettings(cfg.c_str(), o), 1);  // the 5 is reported and ignored
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(o.detail, 2);
    EXPECT_EQ(o.viewDistance, 250);
}

}  // namespace
