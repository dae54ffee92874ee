// The terrain command of kalven-tool, run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gen/generate.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

// The tool runs in its own process and shares no globals with the test. Its work shows only in the
// exit status, the two captured streams and the files it leaves in dir.
class GenTool : public CQuietGenerator {
protected:
    // Runs kalven-tool with these arguments (shell words) in the scratch directory;
    // returns its exit status and keeps its output.
    int Run(const std::string& args)
    {
        // The cd makes relative names such as map.bin land in the scratch directory. args is not
        // quoted here, so callers must quote paths and blanks themselves.
        const std::string cmd = "cd '" + dir.path + "' && '" KALVEN_TOOL "' " + args +
                                " >stdout.txt 2>stderr.txt";
        const int status = std::system(cmd.c_str());
        out = Slurp(dir.File("stdout.txt"));
        err = Slurp(dir.File("stderr.txt"));
        // -1 can't be confused with a real exit status, which lies in 0..255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A file that can't be opened yields an empty string, not an error.
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The packed map as the tool writes it.
    static std::string MapBytes()
    {
        std::string bytes;
        // Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12. The 512
        // x 512 cells make 524288 bytes.
        for (uint16_t cell : map) {
            bytes.push_back(static_cast<char>(cell & 0xFF));
            bytes.push_back(static_cast<char>(cell >> 8));
        }
        return bytes;
    }

    CScratchDir dir;
    std::string out, err;
};

TEST_F(GenTool, WritesTheMapAsTheGameGeneratesIt)
{
    const std::string trn = GenData("course.TRN");
    ASSERT_EQ(Run("terrain '" + trn + "' -1 -o map.bin"), 0) << err;
    const std::string written = Slurp(dir.File("map.bin"));
    ASSERT_EQ(written.size(), 524288u);
    generate(trn.c_str(), 4294967295u);  // "-1" is the seed 2^32 - 1
    EXPECT_TRUE(written == MapBytes());
    // The text also pins the order of the steps: light is computed from heights not yet
    // transformed, vegetation from transformed ones, and shadow comes last.
    EXPECT_EQ(out,
              "----------------------- CREATING LANDSCAPE ---------------------------\n"
              "Generating level 256...\nGenerating level 128...\nGenerating level 64...\n"
              "Generating level 32...\nGenerating level 16...\nGenerating level 8...\n"
              "Generating level 4...\nGenerating level 2...\n"
              "Computing light...\nTransforming heights...\n"
              "Computing vegetation levels...\nComputing shadow...\n");
}

TEST_F(GenTool, SeedTextLikeTheCourseList)
{
    const std::string trn = GenData("identity.TRN");
    // The inner quotes keep the leading blank in the argument. 4294967297 is 2^32 + 1, which
    // leaves seed 1.
    ASSERT_EQ(Run("terrain '" + trn + "' ' +4294967297' -o a.bin"), 0) << err;
    ASSERT_EQ(Run("terrain '" + trn + "' 1 -o b.bin"), 0) << err;
    EXPECT_TRUE(Slurp(dir.File("a.bin")) == Slurp(dir.File("b.bin")));  // modulo 2^32
}

TEST_F(GenTool, MissingTrnEndsWithStatusTen)
{
    // A directory or a device reads as missing, as in the game.
    std::filesystem::create_directory(dir.File("adir"));
    for (const char* trn : {"absent.TRN", "adir", "/dev/zero"}) {
        EXPECT_EQ(Run(std::string("terrain ") + trn + " 1 -o map.bin"), 10) << trn;
        EXPECT_NE(out.find("ERROR: Can not open height-transformation table\n"), std::string::npos) << out;
        EXPECT_FALSE(std::filesystem::exists(dir.File("map.bin"))) << trn;
    }
}

TEST_F(GenTool, BadArgumentsExitTwo)
{
    const std::string trn = "terrain '" + GenData("identity.TRN") + "'";
    // A colour file that exists, so the case with --colors but no --png fails for the missing
    // option and not for a missing file.
    dir.Write("c.COL", "64:10,20,30\n");
    const char* const tails[] = {
        "",
        " 1",
        " 1 -o",
        " seven -o m.bin",
        " 12x -o m.bin",
        " 1 2 -o m.bin",
        " 1 -o m.bin --png p.png",
        " 1 -o m.bin --colors c.COL",
        " 1 -o m.bin --png p.png --colors absent.COL",
        " 1 -o m.bin --png p.png --colors /dev/zero",
        " 1 -o m.bin --frobnicate",
    };
    std::vector<std::string> cases = {"terrain"};
    for (const char* tail : tails)
        cases.push_back(trn + tail);
    // Each refusal must come before the map is written, even when the fault is in the last
    // argument, such as an absent colour file. The complaint is exactly one line on standard
    // error.
    for (const auto& args : cases) {
        EXPECT_EQ(Run(args), 2) << args;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("m.bin"))) << args;
    }
}

TEST_F(GenTool, TopViewInTheCourseColours)
{
    const std::string trn = GenData("identity.TRN");
    dir.Write("a.COL", "64:255,0,0\n>127:0,0,255\n");
    dir.Write("b.COL", "70:1,2,3\n");
    ASSERT_EQ(Run("terrain '" + trn + "' 1 -o m.bin --png top.png --colors a.COL,b.COL"), 0) << err;
    const std::string png = Slurp(dir.File("top.png"));
    ASSERT_GT(png.size(), 8u);
    // The fixed signature that starts every PNG file; the colours of the pixels are not compared.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(Slurp(dir.File("m.bin")).size(), 524288u);
}

TEST_F(GenTool, Help)
{
    EXPECT_EQ(Run("terrain --help"), 0);
    // Help that was asked for goes to standard output with status 0, unlike the complaints about
    // bad arguments.
    EXPECT_NE(out.find("terrain TRN SEED -o MAP.bin"), std::string::npos) << out;
}

}  // namespace
