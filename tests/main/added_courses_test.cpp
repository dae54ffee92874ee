// The course list the game plays: the shipped list, then the courses the player added; and
// the old full copy of the shipped list that earlier installs left, mended once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "main/added_courses.h"
#include "main/levels.h"
#include "platform/files.h"
#include "tests/gen/gen_util.h"

namespace {

namespace fs = std::filesystem;

// A game directory (the current one while the test runs) over a data directory.
class CourseLists : public ::testing::Test {
protected:
    CScratchDir scratch;
    std::string oldDir;

    void SetUp() override
    {
        char buf[4096];
        oldDir = getcwd(buf, sizeof buf) ? buf : ".";
        fs::create_directories(scratch.path + "/game");
        fs::create_directories(scratch.path + "/data");
        ASSERT_EQ(chdir((scratch.path + "/game").c_str()), 0);
        dataDirectory = scratch.path + "/data";
    }
    void TearDown() override
    {
        dataDirectory.clear();
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(scratch.path + "/" + name) << text; }
    std::string Read(const std::string& name)
    {
        std::ifstream in(scratch.path + "/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The menu's courses as "NAME=SEED".
    static std::vector<std::string> Played()
    {
        ReadCourseLists();
        std::vector<std::string> out;
        for (int i = 0; i < levels; ++i)
            out.push_back(std::string(levfnames[i]) + "=" + std::to_string(levrandom[i]));
        return out;
    }
};

TEST_F(CourseLists, TheShippedListThenTheAddedCourses)
{
    struct Case {
        const char* what;
        const char* shipped;  // data/levels
        const char* added;    // game/levels.installed; null: none
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {"shipped only", "MEADOW\nMeadows\n1\nCANYON\nCanyon\n2\n", nullptr, {"MEADOW=1", "CANYON=2"}},
        {"added only", "", "KIT\nThe Kit\n42\n", {"KIT=42"}},
        {"both", "MEADOW\nMeadows\n1\n", "KIT\nThe Kit\n42\n", {"MEADOW=1", "KIT=42"}},
        {"a course both shipped and added: the player's in its place",
         "MEADOW\nMeadows\n1\nCANYON\nCanyon\n2\n", "CANYON\nMy canyon\n9\nKIT\nThe Kit\n42\n",
         {"MEADOW=1", "CANYON=9", "KIT=42"}},
        {"a newer release's list reaches the player", "MEADOW\nMeadows\n77\nNEW\nNew one\n3\n",
         "KIT\nThe Kit\n42\n", {"MEADOW=77", "NEW=3", "KIT=42"}},
    };
    for (const Case& c : cases) {
        Write("data/levels", c.shipped);
        fs::remove(scratch.path + "/game/levels.installed");
        if (c.added)
            Write("game/levels.installed", c.added);
        EXPECT_EQ(Played(), c.played) << c.what;
    }
}

TEST_F(CourseLists, TheAddedCoursesStopAtTheGamesLimit)
{
    std::ostringstream shipped;
    for (int i = 0; i < MAXLEVELS - 1; ++i)
        shipped << "S" << i << "\nShipped\n" << i << "\n";
    Write("data/levels", shipped.str());
    Write("game/levels.installed", "A\nFirst\n100\nB\nSecond\n101\n");
    const auto played = Played();
    ASSERT_EQ(played.size(), static_cast<size_t>(MAXLEVELS));
    EXPECT_EQ(played.back(), "A=100");
    // The data directory's list file is never taken for the player's added list.
    fs::remove(scratch.path + "/game/levels.installed");
    Write("data/levels.installed", "X\nNot the player's\n5\n");
    EXPECT_EQ(Played().size(), static_cast<size_t>(MAXLEVELS - 1));
}

TEST_F(CourseLists, AnOldFullCopyIsMendedOnceKeepingTheAddedCourses)
{
    Write("data/levels", "MEADOW\nMeadows\n77\nCANYON\nCanyon\n2\nNEW\nNew one\n3\n");
    // The copy: MEADOW with the seed of an older release (no files of its own: stale),
    // CANYON as shipped, a pack over FJORDS' name with its own files, the pack KIT.
    Write("game/levels", "MEADOW\nMeadows\n1\r\nCANYON\nCanyon\n2\nFJORDS\nMy fjords\n5\nKIT\nThe Kit\n42\n");
    Write("game/FJORDS.OBJ", "EOF\n");
    Write("game/KIT.OBJ", "EOF\n");
    const std::string told = MendCourseList();
    EXPECT_NE(told.find("copy of the shipped course list"), std::string::npos) << told;
    EXPECT_NE(told.find("(FJORDS, KIT) are kept in levels.installed"), std::string::npos) << told;
    EXPECT_FALSE(fs::exists(scratch.path + "/game/levels"));
    EXPECT_EQ(Read("game/levels.installed"), "FJORDS\nMy fjords\n5\nKIT\nThe Kit\n42\n");
    EXPECT_EQ(Played(), (std::vector<std::string>{"MEADOW=77", "CANYON=2", "NEW=3", "FJORDS=5", "KIT=42"}));
    EXPECT_EQ(MendCourseList(), "") << "mended once";
}

TEST_F(CourseLists, AListOfThePlayersOwnMakingIsNoCopy)
{
    const std::vector<CCourseRecord> shipped = {{"MEADOW", "M", "1"}, {"CANYON", "C", "2"}, {"NEW", "N", "3"}};
    const struct {
        const char* what;
        std::vector<CCourseRecord> list;
        bool copy;
    } cases[] = {
        {"a copy with courses added", {{"MEADOW", "M", "1"}, {"CANYON", "C", "2"}, {"KIT", "K", "4"}}, true},
        {"an older release's copy", {{"MEADOW", "M", "0"}, {"KIT", "K", "4"}}, true},
        {"imported courses", {{"FLAT", "F", "42"}, {"MEADOW", "M", "1"}}, false},
        {"a shipped course after an added one", {{"MEADOW", "M", "1"}, {"KIT", "K", "4"}, {"NEW", "N", "3"}}, false},
        {"empty", {}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCopyOfShipped(c.list, shipped), c.copy) << c.what;
    Write("data/levels", "MEADOW\nMeadows\n77\n");
    Write("game/levels", "FLAT\nFlat\n42\nMEADOW\nMeadows\n77\n");
    EXPECT_EQ(MendCourseList(), "");
    EXPECT_TRUE(fs::exists(scratch.path + "/game/levels"));
}

TEST_F(CourseLists, NothingIsMendedWithoutShippedDataOrInTheDataItself)
{
    Write("data/levels", "MEADOW\nMeadows\n77\n");
    Write("game/levels", "KIT\nThe Kit\n42\n");
    dataDirectory.clear();  // a course directory played as it is
    EXPECT_EQ(MendCourseList(), "");
    EXPECT_TRUE(fs::exists(scratch.path + "/game/levels"));
    dataDirectory = scratch.path + "/data";
    ASSERT_EQ(chdir((scratch.path + "/data").c_str()), 0);  // the game directory is the data directory
    EXPECT_EQ(MendCourseList(), "");
    EXPECT_TRUE(fs::exists(scratch.path + "/data/levels"));
}

}  // namespace
