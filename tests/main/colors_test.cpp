#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

#include "main/colors.h"
#include "vga/vga.h"
#include "voxel/palette.h"

namespace {

namespace fs = std::filesystem;

using Rgb = std::array<int, 3>;

class Colors : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("kalven-colors-" + std::to_string(getpid()));
        fs::create_directories(dir);
        Reset();
    }
    // A table that is not all zero, so that untouched entries show.
    static void Reset()
    {
        for (int i = 0; i < 256; ++i)
            colors[i] = {0, 77, 78, 79};
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes `content` as a colour file and reads it over the table.
    void Read(const std::string& content, const std::string& name = "test.col")
    {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        readcolors(path.c_str());
    }

    static Rgb Entry(int i) { return {colors[i][1], colors[i][2], colors[i][3]}; }
    static bool Untouched(int i) { return Entry(i) == Rgb{77, 78, 79}; }
};

TEST_F(Colors, RampInterpolatesBetweenItsEnds)
{
    Read("64:0,0,0\n>71:70,140,210\n");
    const Rgb want[] = {{0, 0, 0},     {10, 20, 30},   {20, 40, 60},   {30, 60, 90},
                        {40, 80, 120}, {50, 100, 150}, {60, 120, 180}, {70, 140, 210}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Entry(64 + i), want[i]) << "entry " << 64 + i;
    EXPECT_TRUE(Untouched(63));
    EXPECT_TRUE(Untouched(72));
}

TEST_F(Colors, StepIsTruncatedTowardZero)
{
    Read("10:100,100,100\n>13:0,0,0\n");
    EXPECT_EQ(Entry(11), (Rgb{67, 67, 67}));
    EXPECT_EQ(Entry(12), (Rgb{34, 34, 34}));
    EXPECT_EQ(Entry(13), (Rgb{0, 0, 0}));
    // Rising and falling components in one ramp, over the whole table.
    Read("0:255,0,255\n>255:0,255,0\n");
    EXPECT_EQ(Entry(128), (Rgb{127, 128, 127}));  // 255 - 32640/255, 32640/255
    EXPECT_EQ(Entry(1), (Rgb{254, 1, 254}));
}

TEST_F(Colors, InterpolationNeedsAPreviousEntryAtLeastTwoBelow)
{
    struct Case {
        const char* file;
        int set[2];  // the only entries that change
    };
    const Case cases[] = {
        {">50:9,9,9\n", {50, 50}},             // first line of the file
        {"20:1,2,3\n>21:4,5,6\n", {20, 21}},   // neighbours
        {"30:0,0,0\n>25:9,9,9\n", {30, 25}},   // no backward ramp
        {"40:0,0,0\n>40:9,9,9\n", {40, 40}},   // the same entry
    };
    for (const Case& c : cases) {
        Reset();
        Read(c.file);
        for (int i = 0; i < 256; ++i)
            if (i != c.set[0] && i != c.set[1]) {
                EXPECT_TRUE(Untouched(i)) << c.file << " changed entry " << i;
            }
    }
    Reset();
    Read("20:1,2,3\n>21:4,5,6\n");
    EXPECT_EQ(Entry(20), (Rgb{1, 2, 3}));
    EXPECT_EQ(Entry(21), (Rgb{4, 5, 6}));
}

TEST_F(Colors, PreviousEntryDoesNotCarryIntoTheNextFile)
{
    Read("40:0,0,0\n", "a.col");
    Read(">45:50,50,50\n", "b.col");
    for (int i = 41; i < 45; ++i)
        EXPECT_TRUE(Untouched(i)) << "entry " << i;
    EXPECT_EQ(Entry(40), (Rgb{0, 0, 0}));
    EXPECT_EQ(Entry(45), (Rgb{50, 50, 50}));
}

TEST_F(Colors, SkippedLinesKeepThePreviousEntry)
{
    // Every line between the two ends must be skipped; the ramp then runs from 60.
    const char* skipped[] = {
        "\n", "1\n", "12\n", "\r\n", "7:1",          // up to 3 characters, line end included
        "61:5,5\n", "61:5,5,\n", "61,5,5,5\n",      // not all four numbers
        "61 :5,5,5\n", "61:5 ,5,5\n", "x61:5,5,5\n", // a blank before ':' or ',' is no match
        "300:1,1,1\n", "-1:1,1,1\n", "256:1,1,1\n",  // index outside the table
        ">-5:1,1,1\n", ">999:1,1,1\n", "# comment\n", "hello world\n",
    };
    for (const char* line : skipped) {
        Reset();
        Read(std::string("60:0,0,0\n") + line + "\n>63:30,30,30\n");
        EXPECT_EQ(Entry(61), (Rgb{10, 10, 10})) << "line '" << line << "'";
        EXPECT_EQ(Entry(62), (Rgb{20, 20, 20})) << "line '" << line << "'";
        for (int i = 0; i < 256; ++i)
            if (i < 60 || i > 63) {
                EXPECT_TRUE(Untouched(i)) << "line '" << line << "' changed entry " << i;
            }
    }
}

TEST_F(Colors, BlanksBeforeNumbersAndCarriageReturnsAreAccepted)
{
    Read(" 60:\t0, 0,  0\r\n> 63:+30,30,30 trailing words\r\n\r\n");
    EXPECT_EQ(Entry(60), (Rgb{0, 0, 0}));
    EXPECT_EQ(Entry(61), (Rgb{10, 10, 10}));
    EXPECT_EQ(Entry(63), (Rgb{30, 30, 30}));
    Read("5:7,8,9");  // no line end at the end of the file
    EXPECT_EQ(Entry(5), (Rgb{7, 8, 9}));
}

TEST_F(Colors, ComponentsKeepTheirLowByte)
{
    Read("5:256,-1,511\n0:2147483647,-2147483648,0\n255:1,2,3\n");
    EXPECT_EQ(Entry(5), (Rgb{0, 255, 255}));
    EXPECT_EQ(Entry(0), (Rgb{255, 0, 0}));
    EXPECT_EQ(Entry(255), (Rgb{1, 2, 3}));
    // The ramp starts from what the entry holds, not from what the line said.
    Read("8:256,0,0\n>10:2,0,0\n");
    EXPECT_EQ(Entry(9), (Rgb{1, 0, 0}));
}

TEST_F(Colors, NumbersBeyondThirtyTwoBitsMakeNoEntry)
{
    Read("5:2147483648,1,1\n6:1,99999999999999999999999,1\n7:1,1,-2147483649\n"
         "000000000000000000008:1,2,3\n");
    EXPECT_TRUE(Untouched(5));
    EXPECT_TRUE(Untouched(6));
    EXPECT_TRUE(Untouched(7));
    EXPECT_EQ(Entry(8), (Rgb{1, 2, 3}));
}

TEST_F(Colors, LongLinesAreReadInPiecesOf99Characters)
{
    // The 100th character starts a new piece, which here is a whole entry.
    Read(std::string(99, 'x') + "7:1,2,3\n");
    EXPECT_EQ(Entry(7), (Rgb{1, 2, 3}));
    Reset();
    Read("9:" + std::string(10000, '5') + ",1,1\n" + std::string(10000, ',') + "\n");
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(Untouched(i)) << "entry " << i;
}

TEST_F(Colors, HostileFilesNeverBreakTheTable)
{
    std::mt19937 rng(12345);
    for (int round = 0; round < 50; ++round) {
        std::string junk(4096, '\0');
        for (char& ch : junk)
            ch = static_cast<char>(rng() & 0xFF);
        if (round % 2)
            for (size_t k = 0; k < junk.size(); k += 17)
                junk[k] = "0123456789:,>\n-"[rng() % 15];
        Read(junk);
    }
    Read("7:1,2,3\n");  // the reader still works afterwards
    EXPECT_EQ(Entry(7), (Rgb{1, 2, 3}));
}

TEST_F(Colors, EntriesStopAtTheLimit)
{
    std::string text;
    for (int i = 0; i < MAX_COLOR_ENTRIES / 2; ++i)
        text += "0:1,2,3\n>255:4,5,6\n";
    text += "7:9,9,9\n";
    testing::internal::CaptureStdout();
    Read(text);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("more than 65536 entries, the rest ignored"), std::string::npos) << out;
    EXPECT_EQ(Entry(7), (Rgb{1, 2, 3}));
}

TEST_F(Colors, MissingFileChangesNothing)
{
    readcolors((dir / "absent.col").c_str());
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(Untouched(i));
}

TEST_F(Colors, CourseFileIsReadOverTheDefaults)
{
    colors = {};
    readcolors(KALVEN_TEST_DATA "/colors/base.col");
    readcolors(KALVEN_TEST_DATA "/colors/course.col");
    EXPECT_EQ(Entry(1), (Rgb{255, 255, 255}));   // from the defaults only
    EXPECT_EQ(Entry(196), (Rgb{250, 250, 200}));
    EXPECT_EQ(Entry(65), (Rgb{10, 20, 30}));     // the course's ramp replaces the default one
    EXPECT_EQ(Entry(73), (Rgb{44, 77, 27}));     // 30 + 100 / 7, 60 + 120 / 7, 20 + 50 / 7
    EXPECT_EQ(Entry(12), (Rgb{34, 34, 34}));
}

TEST_F(Colors, SetAllColorsLoadsTheTableIntoThePalette)
{
    for (int i = 0; i < 256; ++i)
        colors[i] = {9, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i ^ 0x55)};
    SetAllColors();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(vgaPalette[i][0], i >> 2);
        EXPECT_EQ(vgaPalette[i][1], (255 - i) >> 2);
        EXPECT_EQ(vgaPalette[i][2], (i ^ 0x55) >> 2);
    }
}

// Runs kalven-tool with the arguments; returns its exit status.
int Tool(const std::string& args)
{
    const std::string cmd = std::string("\"") + KALVEN_TOOL + "\" " + args + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(Colors, ToolWritesTheWholeTable)
{
    const std::string out = (dir / "table.txt").string();
    ASSERT_EQ(Tool("colors " KALVEN_TEST_DATA "/colors/base.col " KALVEN_TEST_DATA
                   "/colors/course.col -o " + out),
              0);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines[0], "0 0 0 0");
    EXPECT_EQ(lines[1], "1 255 255 255");
    EXPECT_EQ(lines[2], "2 0 0 0");  // the table starts all zero
    EXPECT_EQ(lines[12], "12 34 34 34");
    EXPECT_EQ(lines[73], "73 44 77 27");
    EXPECT_EQ(lines[255], "255 0 0 0");
}

TEST_F(Colors, ToolRejectsBadArguments)
{
    const std::string good = KALVEN_TEST_DATA "/colors/base.col";
    const std::string out = (dir / "t.txt").string();
    EXPECT_EQ(Tool("colors " + good), 2);                                // no -o
    EXPECT_EQ(Tool("colors -o " + out), 2);                              // no input
    EXPECT_EQ(Tool("colors " + good + " -o"), 2);                        // -o without a name
    EXPECT_EQ(Tool("colors " + (dir / "absent.col").string() + " -o " + out), 2);
    EXPECT_EQ(Tool("colors " + good + " --bogus -o " + out), 2);
    EXPECT_EQ(Tool("colors " + good + " -o " + (dir / "no/such/dir").string()), 2);
    // Only regular files: the endless device and a directory are refused at once.
    EXPECT_EQ(Tool("colors /dev/zero -o " + out), 2);
    EXPECT_EQ(Tool("colors " + good + " " + dir.string() + " -o " + out), 2);
    EXPECT_FALSE(fs::exists(out));
}

}  // namespace
