// Files written all or nothing: a set commits whole (old files replaced, their modes kept,
// nothing left beside them) or, never committed, leaves the directory as it was. Under
// node the directory is the browser's kind of file system, without links: the old files
// are kept by copies there.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "pack/file_set.h"

namespace {

class FileSet : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        char pattern[] = "/tmp/kalven-file-set-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Write("OLD.OBJ", "old\n");
        ASSERT_EQ(chmod((dir + "/OLD.OBJ").c_str(), 0640), 0);
    }
    void TearDown() override
    {
        for (const auto& [name, text] : Files())
            unlink((dir + "/" + name).c_str());
        rmdir(dir.c_str());
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    std::map<std::string, std::string> Files() const
    {
        std::map<std::string, std::string> files;
        DIR* d = opendir(dir.c_str());
        while (const dirent* e = d ? readdir(d) : nullptr) {
            const std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            std::ostringstream text;
            text << std::ifstream(dir + "/" + name).rdbuf();
            files[name] = text.str();
        }
        if (d)
            closedir(d);
        return files;
    }
    unsigned Mode(const std::string& name) const
    {
        struct stat st {};
        stat((dir + "/" + name).c_str(), &st);
        return st.st_mode & 0777;
    }
};

TEST_F(FileSet, CommitsEveryFileWholeAndLeavesNothingBeside)
{
    {
        CFileSet set(dir);
        ASSERT_TRUE(set.Add("OLD.OBJ", "new\n")) << set.Error();
        ASSERT_TRUE(set.Add("NEW.TRN", "10 1\n")) << set.Error();
        ASSERT_TRUE(set.Commit()) << set.Error();
    }
    const std::map<std::string, std::string> want{{"NEW.TRN", "10 1\n"}, {"OLD.OBJ", "new\n"}};
    EXPECT_EQ(Files(), want);
    EXPECT_EQ(Mode("OLD.OBJ"), 0640u) << "the replaced file keeps its mode";
}

TEST_F(FileSet, ASetNeverCommittedChangesNothing)
{
    const auto before = Files();
    {
        CFileSet set(dir);
        ASSERT_TRUE(set.Add("OLD.OBJ", "new\n"));
        ASSERT_TRUE(set.Add("NEW.TRN", "10 1\n"));
    }
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Mode("OLD.OBJ"), 0640u);
}

}  // namespace
