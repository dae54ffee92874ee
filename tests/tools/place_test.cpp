// The tool finds the courses as the game does: from a directory without a course list, a
// friend's recording verifies against the data directory named (or the player's game
// directory over it), a designer checks, places gates on and packs a course there, and
// files named on the command line still count from where the tool was started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class ToolPlace : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override
    {
        std::string tmpl = (fs::temp_directory_path() / "kalven-place-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        fs::create_directories(root / "here");
        fs::copy(KALVEN_TEST_DATA "/game", root / "data", fs::copy_options::recursive);
        fs::copy_file(KALVEN_TEST_DATA "/recordings/flat_finish.flight", root / "here/friend.flight");
    }
    void TearDown() override { fs::remove_all(root); }

    // kalven-tool ARGS run in root/here, the player's game directory under root/xdg.
    int Tool(const std::string& args, std::string& out) const
    {
        const std::string cmd = "cd '" + (root / "here").string() + "' && XDG_DATA_HOME='" + (root / "xdg").string() +
                                "' '" KALVEN_TOOL "' " + args + " >out.txt 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(root / "here/out.txt");
        std::ostringstream s;
        s << in.rdbuf();
        out = s.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ToolPlace, AReplayVerifiesFromAnyDirectory)
{
    struct Case {
        const char* what;
        const char* args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"nothing named", "replay friend.flight --verify", 1, "--data-dir DIR"},
        {"the data directory", "replay friend.flight --verify --data-dir ../data", 0, "the recording verifies"},
        {"a data directory that is none", "replay friend.flight --verify --data-dir ../nowhere", 1,
         "is not a directory"},
        {"an option without its value", "replay friend.flight --verify --data-dir", 2, "needs a directory"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Tool(c.args, out), c.status) << c.what << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.what << ": " << out;
    }
    EXPECT_FALSE(fs::exists(root / "xdg")) << "the tool made the player's game directory";
}

TEST_F(ToolPlace, ThePlayersGameDirectoryComesBeforeTheData)
{
    fs::create_directories(root / "game");
    std::ofstream(root / "game/FLAT.OBJ") << "edited\n";
    std::string out;
    EXPECT_EQ(Tool("replay friend.flight --verify --game-dir ../game --data-dir ../data", out), 1) << out;
    EXPECT_NE(out.find("FLAT.OBJ differs from the recorded course"), std::string::npos) << out;
    fs::remove(root / "game/FLAT.OBJ");
    EXPECT_EQ(Tool("replay friend.flight --verify --game-dir ../game --data-dir ../data", out), 0) << out;
}

TEST_F(ToolPlace, OutputsCountFromWhereTheToolStarted)
{
    std::string out;
    EXPECT_EQ(Tool("replay friend.flight --gif flight.gif --fps 5 --data-dir ../data", out), 0) << out;
    EXPECT_TRUE(fs::exists(root / "here/flight.gif")) << out;
    EXPECT_EQ(Tool("preview FLAT -o top.png --data-dir ../data", out), 0) << out;
    EXPECT_TRUE(fs::exists(root / "here/top.png")) << out;
    EXPECT_FALSE(fs::exists(root / "data/top.png"));
}

// check, gates and pack read the game directory over the data as fly and replay do: a
// course the player added (listed in levels.installed, its files in the game directory,
// the shapes and colours the data's), the player's own copy of a file before the shipped
// one, and a wrong directory named in one line.
TEST_F(ToolPlace, CheckGatesAndPackReadTheGamesPlaces)
{
    fs::create_directories(root / "game");
    fs::create_directories(root / "empty");
    for (const char* ext : {".TRN", ".COL", ".OBJ"})
        fs::copy_file(root / ("data/FLAT" + std::string(ext)), root / ("game/ADDED" + std::string(ext)));
    std::ofstream(root / "game/levels.installed") << "ADDED\nAn Added Field\n5\n";
    std::ofstream(root / "game/SECOND.OBJ") << "edited\n";
    std::ofstream(root / "here/route.txt") << "0,-20\n0,-40\n";
    const std::string over = " --game-dir ../game --data-dir ../data";
    const std::string game = fs::canonical(root / "game").string();
    struct Case {
        const char* what;
        std::string args;
        int status;
        std::string says;
        const char* writes;  // the file it writes in here/, or null
    };
    const Case cases[] = {
        {"check in the data directory", "check FLAT --strict --data-dir ../data", 0, "FLAT: no problems", nullptr},
        {"check of an added course", "check ADDED --strict" + over, 0, "ADDED: no problems", nullptr},
        {"check reads the player's copy first", "check SECOND" + over, 1,
         game + "/SECOND.OBJ:1: the file ends before its EOF line", nullptr},
        {"gates on a shipped course", "gates FLAT route.txt -o flat.OBJ" + over, 0, "flat.OBJ: 2 gates", "flat.OBJ"},
        {"gates keeping an added course's objects", "gates ADDED route.txt -o added.OBJ --keep-objects" + over, 0,
         "added.OBJ: 2 gates and 0 other objects kept", "added.OBJ"},
        {"pack of a shipped course", "pack FLAT -o flat.zip --data-dir ../data", 0,
         "flat.zip: course FLAT (\"Flat Training Field\", seed 42) with FLAT.TRN FLAT.COL FLAT.OBJ", "flat.zip"},
        {"pack of an added course", "pack ADDED -o added.zip" + over, 0,
         "added.zip: course ADDED (\"An Added Field\", seed 5) with ADDED.TRN ADDED.COL ADDED.OBJ", "added.zip"},
        {"pack of a course nobody lists", "pack NONE -o none.zip" + over, 1,
         "kalven-tool pack: course 'NONE' is not in the course lists read in " + game + " and ", nullptr},
        {"a data directory that is none", "check FLAT --data-dir ../nowhere", 1,
         "kalven-tool check: the data directory ../nowhere is not a directory", nullptr},
        {"a data directory without courses", "pack FLAT -o flat.zip --data-dir ../empty", 1,
         "kalven-tool pack: no course list \"levels\" in " + fs::canonical(root / "empty").string() +
             ": name the game's data directory with --data-dir DIR", nullptr},
        {"a game directory that does not exist", "gates FLAT route.txt -o flat.OBJ --game-dir ../nowhere", 1,
         "kalven-tool gates: the game directory " + (root / "nowhere").string() +
             " does not exist and no data directory is installed", nullptr},
        {"an option without its value", "check FLAT --game-dir", 2, "kalven-tool check: --game-dir needs a directory",
         nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Tool(c.args, out), c.status) << c.what << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.what << ": " << out;
        if (c.writes) {
            EXPECT_TRUE(fs::exists(root / "here" / c.writes)) << c.what;
            fs::remove(root / "here" / c.writes);
        }
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "game"), fs::directory_iterator()), 5)
        << "the tool wrote into the game directory";
    EXPECT_FALSE(fs::exists(root / "xdg")) << "the tool made the player's game directory";
}

}  // namespace
