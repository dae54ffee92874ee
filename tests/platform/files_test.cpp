// Opening data files: only regular files, never blocking, the installed data as fallback.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/gen/gen_util.h"
#include "platform/files.h"

namespace {

// Keeps the newline and reads at most 63 characters; an empty file or a failed read gives "".
std::string FirstLine(FilePtr& fp)
{
    char buf[64] = "";
    return fgets(buf, sizeof buf, fp.get()) ? buf : "";
}

TEST(PlatformFiles, OnlyRegularFilesOpen)
{
    CScratchDir dir;
    const std::string file = dir.Write("levels", "MEADOW\n");
    const std::string fifo = dir.File("fifo");
    // Nobody opens this pipe for writing, so a plain blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string link = dir.File("zero");
    // The link is followed to a device, so the check must be on what was opened and not on the
    // name.
    ASSERT_EQ(symlink("/dev/zero", link.c_str()), 0);
    // Sparse: no disk space taken, but a reader would be busy with it for long.
    const std::string huge = dir.Write("huge", "");
    // One byte over the limit is refused, while the file of exactly that size below must open.
    ASSERT_EQ(truncate(huge.c_str(), MAX_DATA_FILE_BYTES + 1), 0);
    const std::string limit = dir.Write("limit", "");
    ASSERT_EQ(truncate(limit.c_str(), MAX_DATA_FILE_BYTES), 0);
    const struct {
        std::string path;
        bool opens;
        OpenFailure failure;
    } cases[] = {
        {file, true, OpenFailure::None},
        {dir.File("absent"), false, OpenFailure::Missing},
        {dir.path, false, OpenFailure::NotRegular},
        {fifo, false, OpenFailure::NotRegular},  // and the open did not block
        {link, false, OpenFailure::NotRegular},
        {"/dev/null", false, OpenFailure::NotRegular},
        {huge, false, OpenFailure::TooLarge},
        {limit, true, OpenFailure::None},
    };
    for (const auto& c : cases) {
        FilePtr fp = OpenRegularFile(c.path.c_str());
        EXPECT_EQ(fp != nullptr, c.opens) << c.path;
        // The failure is a global, and the last case opens right after a refused one, so a success
        // must set it back to None.
        EXPECT_EQ(lastOpenFailure, c.failure) << c.path;
    }
}

// Plays in one scratch directory with another as the installed data. The old directory is put back
// before the scratch directories, being members, are destroyed.
class PlatformDataLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(getcwd(m_oldCwd, sizeof m_oldCwd), nullptr);
        ASSERT_EQ(chdir(game.path.c_str()), 0);
        dataDirectory = installed.path;
    }
    void TearDown() override
    {
        dataDirectory.clear();
        EXPECT_EQ(chdir(m_oldCwd), 0);
    }
    CScratchDir game, installed;

private:
    char m_oldCwd[4096] = "";
};

TEST_F(PlatformDataLookup, GameDirectoryFirstThenInstalledData)
{
    installed.Write("MEADOW.OBJ", "shipped\n");
    installed.Write("COLORS", "shipped\n");
    game.Write("MEADOW.OBJ", "edited\n");
    FilePtr obj = OpenDataFile("MEADOW.OBJ");
    ASSERT_TRUE(obj);
    EXPECT_EQ(FirstLine(obj), "edited\n");
    FilePtr col = OpenDataFile("COLORS");
    ASSERT_TRUE(col);
    EXPECT_EQ(FirstLine(col), "shipped\n");
    // Missing is reported only when neither directory has the file.
    EXPECT_FALSE(OpenDataFile("MEADOW.HI"));
    EXPECT_EQ(lastOpenFailure, OpenFailure::Missing);
}

// Only a file that is absent from the game directory may be looked up in the installed data; one
// that is there but refused ends the search with its own failure.
TEST_F(PlatformDataLookup, PlantedFifoIsNotHiddenBehindTheShippedFile)
{
    installed.Write("levels", "MEADOW\n");
    ASSERT_EQ(mkfifo(game.File("levels").c_str(), 0600), 0);
    EXPECT_FALSE(OpenDataFile("levels"));
    EXPECT_EQ(lastOpenFailure, OpenFailure::NotRegular);
}

}  // namespace
