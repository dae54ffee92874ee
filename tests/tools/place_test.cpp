// The tool finds the courses as the game does: from a directory without a course list, a
// friend's recording verifies against the data directory named (or the player's game
// directory over it), and files named on the command line still count from where the tool
// was started.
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

}  // namespace
