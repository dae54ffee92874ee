// Where the game plays: the current directory as always, or the player's game directory
// over the shipped data, and the order in which a file is looked for there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "tests/gen/gen_util.h"
#include "platform/files.h"
#include "platform/game_dir.h"

namespace {

// An absolute XDG_DATA_HOME wins, then an absolute HOME with the usual path below it. Without
// either the answer is empty, which the caller must take as having no place to play.
TEST(PlatformGameDir, PlayerGameDirectory)
{
    const struct {
        const char* xdg;
        const char* home;
        std::string dir;
    } cases[] = {
        {"/x/data", "/home/p", "/x/data/kalven"},
        {nullptr, "/home/p", "/home/p/.local/share/kalven"},
        {"", "/home/p", "/home/p/.local/share/kalven"},
        {"relative", "/home/p", "/home/p/.local/share/kalven"},  // XDG: relative names are ignored
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {nullptr, "home", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerGameDirectory(c.xdg, c.home), c.dir)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// Runs in a scratch directory with HOME and XDG_DATA_HOME of its own; puts back the
// current directory, the environment and the lookup globals afterwards.
class PlatformGamePlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_oldCwd, sizeof m_oldCwd), nullptr);
        ASSERT_EQ(chdir(start.path.c_str()), 0);
        // Both variables are saved before they are changed below, or TearDown would put back the
        // test's own values.
        Save("HOME", m_oldHome);
        Save("XDG_DATA_HOME", m_oldXdg);
        setenv("HOME", home.path.c_str(), 1);
        // With this unset, the player's directory follows from the scratch HOME, so the tests keep
        // away from the real one.
        unsetenv("XDG_DATA_HOME");
        data.Write("levels", "MEADOW\n  Green Meadows\n1\n");
    }
    void TearDown() override
    {
        Restore("HOME", m_oldHome);
        Restore("XDG_DATA_HOME", m_oldXdg);
        // These globals outlive the test, and a later one would search directories that are
        // already gone.
        dataDirectory.clear();
        gameDirectory.clear();
        EXPECT_EQ(chdir(m_oldCwd), 0);
    }
    bool Choose(const std::string& gameDir, const std::string& dataDir, const std::string& installed)
    {
        // The message is emptied first, so a text found after the call is from that call; place is
        // not reset between calls.
        problem.clear();
        return ChooseGamePlace(gameDir, dataDir, installed, place, problem);
    }
    std::string PlayerDir() const { return home.path + "/.local/share/kalven"; }

    CScratchDir start, home, data;
    CGamePlace place;
    std::string problem;

private:
    // Leaves out empty when the variable is unset, so that Restore can tell unset from set to "".
    // The text is copied because a later setenv may overwrite what getenv returned.
    static void Save(const char* name, std::optional<std::string>& out)
    {
        if (const char* v = getenv(name))
            out = v;
    }
    static void Restore(const char* name, const std::optional<std::string>& v)
    {
        if (v)
            setenv(name, v->c_str(), 1);
        else
            unsetenv(name);
    }
    char m_oldCwd[4096] = "";
    std::optional<std::string> m_oldHome, m_oldXdg;
};

TEST_F(PlatformGamePlace, NothingInstalledPlaysInTheCurrentDirectory)
{
    ASSERT_TRUE(Choose("", "", "")) << problem;
    // Empty names stand for playing in the current directory with no data behind it.
    EXPECT_EQ(place.game, "");
    EXPECT_EQ(place.data, "");
}

TEST_F(PlatformGamePlace, InstalledGamePlaysInThePlayersDirectoryOverTheData)
{
    ASSERT_TRUE(Choose("", "", data.path)) << problem;
    EXPECT_EQ(place.game, PlayerDir());
    EXPECT_EQ(place.data, data.path);
    setenv("XDG_DATA_HOME", (home.path + "/xdg").c_str(), 1);
    ASSERT_TRUE(Choose("", "", data.path)) << problem;
    EXPECT_EQ(place.game, home.path + "/xdg/kalven");
}

// A "levels" file in the current directory is what marks it as a place to play, and it outranks
// installed data.
TEST_F(PlatformGamePlace, CourseDirectoryWinsOverTheInstalledData)
{
    start.Write("levels", "FLAT\n  Flat\n1\n");
    ASSERT_TRUE(Choose("", "", data.path)) << problem;
    EXPECT_EQ(place.game, "");
    EXPECT_EQ(place.data, "");
}

TEST_F(PlatformGamePlace, NamedDirectoriesCountFromTheCurrentDirectory)
{
    ASSERT_EQ(mkdir(start.File("shipped").c_str(), 0700), 0);
    // "shipped" had to be made first, while "mine" does not exist yet and is still accepted:
    // choosing only settles the names, and EnterGameDirectory makes the game's directory.
    ASSERT_TRUE(Choose("mine", "shipped", data.path)) << problem;
    char cwd[4096];
    // Compared with getcwd rather than start.path, since the two can spell the same directory
    // differently when a link is on the way.
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(place.game, std::string(cwd) + "/mine");
    EXPECT_EQ(place.data, std::string(cwd) + "/shipped");
    // A named data directory alone plays in the player's directory even beside a "levels".
    start.Write("levels", "FLAT\n  Flat\n1\n");
    ASSERT_TRUE(Choose("", data.path, "")) << problem;
    EXPECT_EQ(place.game, PlayerDir());
    EXPECT_EQ(place.data, data.path);
}

TEST_F(PlatformGamePlace, Refusals)
{
    EXPECT_FALSE(Choose("", start.Write("file", "x"), ""));
    EXPECT_NE(problem.find("not a directory"), std::string::npos) << problem;
    EXPECT_FALSE(Choose("", "absent", ""));
    // XDG_DATA_HOME is unset already, so no player's directory can be derived and the message must
    // point to the option that names one.
    unsetenv("HOME");
    EXPECT_FALSE(Choose("", "", data.path));
    EXPECT_NE(problem.find("--game-dir"), std::string::npos) << problem;
}

TEST_F(PlatformGamePlace, EnteringMakesAPrivateDirectoryAndReadsThroughToTheData)
{
    ASSERT_TRUE(Choose("", "", data.path)) << problem;
    // This step makes the directory and sets the two lookup globals; OpenDataFile below depends on
    // it.
    ASSERT_TRUE(EnterGameDirectory(place, problem)) << problem;
    EXPECT_EQ(gameDirectory, PlayerDir());
    EXPECT_EQ(dataDirectory, data.path);
    struct stat st {};
    ASSERT_EQ(stat(PlayerDir().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The parents made on the way must be private too, not only the last directory.
    ASSERT_EQ(stat((home.path + "/.local").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The player's own file first, then the shipped one; a file neither has is missing.
    data.Write("MEADOW.OBJ", "shipped\n");
    data.Write("MEADOW.HI", "shipped\n");
    std::ofstream(PlayerDir() + "/MEADOW.HI") << "mine\n";
    const struct {
        const char* name;
        // Null where the file must not open.
        const char* first;
    } cases[] = {{"MEADOW.OBJ", "shipped\n"}, {"MEADOW.HI", "mine\n"}, {"levels", "MEADOW\n"}, {"ALPS.OBJ", nullptr}};
    for (const auto& c : cases) {
        FilePtr fp = OpenDataFile(c.name);
        // Must stop the test on a mismatch, as the lines below read from fp and compare with
        // c.first.
        ASSERT_EQ(fp != nullptr, c.first != nullptr) << c.name;
        if (!fp)
            continue;
        char buf[32] = "";
        ASSERT_NE(fgets(buf, sizeof buf, fp.get()), nullptr) << c.name;
        EXPECT_STREQ(buf, c.first) << c.name;
    }
}

TEST_F(PlatformGamePlace, EnteringFailsWhereNoDirectoryCanBeMade)
{
    // The parent is a regular file, so no directory can be made below it. The place is filled in
    // by hand because Choose would not yield this path.
    place.game = start.Write("taken", "a file\n") + "/kalven";
    EXPECT_FALSE(EnterGameDirectory(place, problem));
    EXPECT_NE(problem.find(place.game), std::string::npos) << problem;
}

}  // namespace
