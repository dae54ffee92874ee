/*
 * Runs the built command-line tool as a child process and judges it by its exit code and the files
 * it writes. The fixture supplies the map file going in and reads the results back as bytes.
 * Expected values are fixed numbers or come from the same tables and drawing code called inside
 * the test process, so tool and library have to agree byte for byte.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "tests/voxel/voxel_fixture.h"
#include "voxel/render.h"

namespace {

class LandscapeTool : public LandscapeTest {
protected:
    // Files of this test only: ctest may run the tests side by side.
    static std::string Dir()
    {
        return ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
    }
    static int Run(const std::string& args)
    {
        // The shell splits this line and nothing is quoted, so paths passed in args must not
        // contain blanks.
        const std::string cmd = std::string(KALVEN_TOOL) + " " + args + " >/dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        // WEXITSTATUS means something only after a normal exit; -1 matches neither 0 nor 2, the
        // codes the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static std::vector<uint8_t> Slurp(const std::string& path)
    {
        // A file that cannot be opened reads as an empty vector, so the comparison in the test
        // fails instead of the read.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the tool opens the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
    // The current map as the tool reads it.
    static std::string WriteMap()
    {
        // Two bytes per cell, low byte first whatever the host's byte order: 6405 (0x1905) is
        // stored as 05 19.
        std::vector<uint8_t> bytes(2 * MAP_CELLS);
        for (int i = 0; i < MAP_CELLS; ++i) {
            bytes[2 * i] = static_cast<uint8_t>(map[i]);
            bytes[2 * i + 1] = static_cast<uint8_t>(map[i] >> 8);
        }
        const std::string path = Dir() + "voxel_map.bin";
        WriteFile(path, bytes);
        return path;
    }
};

TEST_F(LandscapeTool, TablesFileListsEveryEntry)
{
    const std::string out = Dir() + "voxel_tables.txt";
    ASSERT_EQ(Run("tables -o " + out), 0);
    std::ifstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Has to be an ASSERT, as the fixed indexes below rely on it. One line for d comes first, so
    // the sections start at 1, 161, 321 and 321 + 2560 = 2881.
    ASSERT_EQ(lines.size(), 1u + 160 + 160 + 2560 + 2560);
    EXPECT_EQ(lines[0], "d 138.5640646055102");
    EXPECT_EQ(lines[1], "scr_cortab 0 -213");
    EXPECT_EQ(lines[160], "scr_cortab 159 211");
    EXPECT_EQ(lines[161], "cf 0 2363");
    EXPECT_EQ(lines[320], "cf 159 2357");
    EXPECT_EQ(lines[321], "dist_tab 0 2147483647");
    EXPECT_EQ(lines[321 + 320], "dist_tab 320 5931641");
    EXPECT_EQ(lines[2881], "depth_tab 0 150");
    EXPECT_EQ(lines[2881 + 320], "depth_tab 320 212");
    EXPECT_EQ(lines.back(), "depth_tab 2559 " + std::to_string(depth_tab[2559]));
}

TEST_F(LandscapeTool, BadArgumentsExitWithTwo)
{
    FillMap(6405);
    const std::string m = WriteMap();
    const std::string shortMap = Dir() + "voxel_short.bin";
    // One cell short of a full map.
    WriteFile(shortMap, std::vector<uint8_t>(2 * MAP_CELLS - 2));
    const std::string p = " --page-out " + Dir() + "voxel_page.bin";
    const std::string ok = " --eye 0,0,9000 --ray 0 --horizon 133,133";
    // Each entry has a single defect and is otherwise complete, so the exit code can be put down
    // to that defect. The second window number is a count: 1,160 would run one column past the
    // screen, and with 0,79 the last column is 78, which is why 70-79 is refused.
    const std::string bad[] = {
        "tables",
        "tables -o",
        "tables -o x.txt extra",
        "landscape " + m + ok + " --window 0,1" + p,
        "landscape " + m + ok + " --window 1,160" + p,
        "landscape " + m + ok + " --window -1,20" + p,
        "landscape " + m + " --eye 0,0,9000 --ray 2561 --horizon 133,133 --window 0,160" + p,
        "landscape " + m + " --eye 0,0,9000 --ray -1 --horizon 133,133 --window 0,160" + p,
        "landscape " + m + " --eye 0,0,9000 --ray 0 --horizon 201,133 --window 0,160" + p,
        "landscape " + m + " --eye 0,0,9000 --ray 0 --horizon 133,-1 --window 0,160" + p,
        "landscape " + m + " --eye 0,0 --ray 0 --horizon 133,133 --window 0,160" + p,
        "landscape " + m + " --eye 0,0,4294967296 --ray 0 --horizon 133,133 --window 0,160" + p,
        "landscape " + m + ok + " --window 0,160",
        "landscape " + m + ok + " --window 0,79 --zactive 70-79" + p,
        "landscape " + m + ok + " --window 0,79 --zactive 9-3" + p,
        "landscape " + m + ok + " --window 0,79 --zactive some" + p,
        "landscape " + shortMap + ok + " --window 0,160" + p,
        "landscape " + Dir() + "voxel_missing.bin" + ok + " --window 0,160" + p,
        "landscape" + ok + " --window 0,160" + p,
    };
    for (const auto& args : bad)
        EXPECT_EQ(Run(args), 2) << args;
    // The counterpart at the limits, which must be accepted: ray 2560, horizon rows 0 and 200, a
    // window ending exactly at the edge (81 + 79 = 160), and an active range up to its last
    // column, 78.
    EXPECT_EQ(Run("landscape " + m + " --eye -64,-64,20000 --ray 2560 --horizon 0,200 --window 81,79" + p +
                  " --zactive 0-0,5-78"),
              0);
}

TEST_F(LandscapeTool, WritesPageAndDepthInScreenOrder)
{
    // The seed is fixed, but the distribution may map it differently in another standard library.
    // That does not matter here, because both sides draw the same map.
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> any(0, 12000);
    for (auto& c : map)
        c = static_cast<uint16_t>(any(rng));
    const std::string m = WriteMap();
    const std::string page = Dir() + "voxel_page.bin", depth = Dir() + "voxel_depth.bin";
    ASSERT_EQ(Run("landscape " + m + " --eye -700,1234,11000 --ray 1290 --horizon 150,110 --window 3,150" +
                  " --page-out " + page + " --zactive 0-9,100-100,140-149 --depth-out " + depth),
              0);

    // These buffers are globals that earlier drawing in this process may have filled. They must be
    // zero before the draw, since pixels it leaves alone are compared too.
    for (auto& p : pages)
        for (auto& c : p)
            c.fill(0);
    lightAndDepthStorage.fill(0);
    bZActive.fill(0);
    // The same columns as --zactive above, with both ends of each range included.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 140, 141, 142, 143, 144, 145, 146, 147, 148, 149})
        bZActive[i] = 1;
    // The arguments repeat the tool's options in order (eye, ray, horizon, window), with page 0
    // last; change both together.
    DrawLandscape(-700, 1234, 11000, 1290, 150, 110, 3, 150, 0);
    EXPECT_EQ(Slurp(page), PageInScreenOrder(0));
    const auto expect = DepthInScreenOrder();
    std::vector<uint8_t> bytes;
    // The depth file holds 16-bit entries low byte first, so -2 becomes FE FF.
    for (int16_t z : expect) {
        bytes.push_back(static_cast<uint8_t>(z));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(z) >> 8));
    }
    EXPECT_EQ(Slurp(depth), bytes);
}

}  // namespace
