// Saving: locked, exclusive temporary files, permission bits kept, stale temporary files
// cleared, in place where only the file is writable, and a reason whenever it fails.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/gen/gen_util.h"
#include "platform/replace_file.h"

namespace {

// A file that cannot be opened reads as empty text.
std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Sorted, since a directory is listed in no fixed order. Temporary files left behind show up here
// too.
std::vector<std::string> Names(const std::string& dir)
{
    std::vector<std::string> v;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
}

// Runs one whole save. Commit() is called even if opening failed, and the result of fputs() is not
// looked at, because Commit() reports either failure; the reason is read after it. error may be
// null.
bool Save(const std::string& path, const std::string& text, std::string* error = nullptr)
{
    CReplaceFile out(path);
    if (out.Ok())
        fputs(text.c_str(), out.File());
    const bool ok = out.Commit();
    if (error)
        *error = out.Error();
    return ok;
}

// The mask drops the file type and keeps the permission, set-ID and sticky bits.
mode_t Mode(const std::string& path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Root may write anywhere: permission tests run as "nobody" then.
void DropRoot()
{
    // The group goes first: once the user ID is given up, the process may no longer change its
    // group. Exit code 3 differs from the 0 that the tests expect.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(3);
}

TEST(ReplaceFile, KeepsThePermissionBitsOfTheReplacedFile)
{
    CScratchDir dir;
    const std::string shared = dir.Write("S.HI", "old\n");
    chmod(shared.c_str(), 0664);
    ASSERT_TRUE(Save(shared, "new\n"));
    EXPECT_EQ(Mode(shared), 0664u);
    EXPECT_EQ(Slurp(shared), "new\n");

    // The mask is pinned because it decides the mode of a new file: 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    ASSERT_TRUE(Save(dir.File("N.HI"), "x\n"));
    umask(mask);
    EXPECT_EQ(Mode(dir.File("N.HI")), 0644u);  // as fopen would make it
}

TEST(ReplaceFile, RemovesOnlyStaleTemporaryFilesOfItsName)
{
    CScratchDir dir;
    // Stale means .tmp and exactly six letters or digits: atYbHW and 0aZ9b8 go, while "short" has
    // five, atYbHW7 seven and the bare .tmp none.
    for (const char* name : {"A.OBJ.tmpatYbHW", "A.OBJ.tmp0aZ9b8", "A.OBJ.tmpshort", "A.OBJ.tmpatYbHW7",
                             "B.OBJ.tmpatYbHW", "A.OBJ.tmp"})
        dir.Write(name, "stale");
    // Linkd1 has the right six characters, so it is being a link that spares it.
    ASSERT_EQ(symlink("/etc/passwd", dir.File("A.OBJ.tmpLinkd1").c_str()), 0);
    ASSERT_TRUE(Save(dir.File("A.OBJ"), "EOF\n"));
    EXPECT_EQ(Names(dir.path), (std::vector<std::string>{"A.OBJ", "A.OBJ.tmp", "A.OBJ.tmpLinkd1",
                                                         "A.OBJ.tmpatYbHW7", "A.OBJ.tmpshort",
                                                         "B.OBJ.tmpatYbHW"}));
}

TEST(ReplaceFile, HoldsTheDirectoryLockUntilDone)
{
    CScratchDir dir;
    const auto lockedElsewhere = [&dir] {
        const pid_t child = fork();
        if (child == 0) {
            // The child opens the directory anew because a flock belongs to the open file: a
            // descriptor inherited from the parent would share its lock instead of meeting it.
            const int fd = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
            _exit(flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 1;
    };
    {
        CReplaceFile out(dir.File("T.HI"));
        ASSERT_TRUE(out.Ok());
        EXPECT_TRUE(lockedElsewhere());
        EXPECT_TRUE(out.Commit());
    }
    EXPECT_FALSE(lockedElsewhere());
}

TEST(ReplaceFile, PlantedLinksAreNeverWrittenThrough)
{
    CScratchDir dir, elsewhere;
    const std::string victim = elsewhere.Write("victim", "precious\n");
    ASSERT_EQ(symlink(victim.c_str(), dir.File("T.HI").c_str()), 0);
    ASSERT_TRUE(Save(dir.File("T.HI"), "new\n"));
    EXPECT_EQ(Slurp(victim), "precious\n");
    EXPECT_FALSE(std::filesystem::is_symlink(dir.File("T.HI")));
    EXPECT_EQ(Slurp(dir.File("T.HI")), "new\n");
}

TEST(ReplaceFile, WritesInPlaceWhereOnlyTheFileIsWritable)
{
    CScratchDir dir;
    // The child may run as another user, who has to pass through this directory to reach the one
    // inside.
    chmod(dir.path.c_str(), 0755);
    const std::string shared = dir.path + "/ro";
    mkdir(shared.c_str(), 0755);
    const std::string writable = shared + "/W.HI";
    const std::string locked = shared + "/L.HI";
    std::ofstream(writable) << "old, and longer than the new\n";
    std::ofstream(locked) << "old\n";
    chmod(writable.c_str(), 0666);
    chmod(locked.c_str(), 0644);
    // Without write permission here no file can be created or renamed, so a save can only go
    // through the existing file.
    chmod(shared.c_str(), 0555);
    // The block runs in a child process, so the dropped user ID does not reach the rest of the
    // test; the outcome comes back as the exit code.
    EXPECT_EXIT(
        {
            DropRoot();
            std::string error;
            const bool inPlace = Save(writable, "new\n");
            const bool refused = !Save(locked, "new\n", &error) && error == "Permission denied";
            _exit(inPlace && refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    chmod(shared.c_str(), 0755);
    EXPECT_EQ(Slurp(writable), "new\n");
    EXPECT_EQ(Slurp(locked), "old\n");
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"L.HI", "W.HI"}));
}

TEST(ReplaceFile, FileSizeLimitFailsTheSaveInsteadOfEndingTheProgram)
{
    CScratchDir dir;
    const std::string target = dir.Write("T.OBJ", "old\n");
    // The limit, too, holds only in the child. By default SIGXFSZ ends a process that writes past
    // it, so exit code 0 shows that the save got an error instead of the signal. The 100000
    // characters go far beyond the 64 bytes allowed.
    EXPECT_EXIT(
        {
            signal(SIGXFSZ, SIG_DFL);
            rlimit tiny{};
            tiny.rlim_cur = 64;
            tiny.rlim_max = RLIM_INFINITY;
            setrlimit(RLIMIT_FSIZE, &tiny);
            std::string error;
            const bool saved = Save(target, std::string(100000, 'x'), &error);
            _exit(!saved && error == "File too large" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Slurp(target), "old\n");
    EXPECT_EQ(Names(dir.path), std::vector<std::string>{"T.OBJ"});
}

}  // namespace
