// Outputs named on the command line that are no regular files: a character device or a
// FIFO with a reader is written into (what -o /dev/stdout means), a full device or a FIFO
// nobody reads fails with the reason, a directory is refused; none is ever replaced. The
// devices are made with mknod in the test's own folder, never taken from /dev.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "tests/tools/course_fixture.h"

namespace {

struct Command {
    const char* name;
    const char* args;  // OUT stands for the output
};

const Command COMMANDS[] = {
    {"gates", "gates COURSE route.txt -o OUT"},
    {"pack", "pack COURSE -o OUT"},
    {"shot", "shot COURSE --at 0,0,19.9 --heading 0 -o OUT"},
    {"colors", "colors COLORS -o OUT"},
};

// The exit status of a failed write (colors, as for every other bad argument, 2).
int Failed(const Command& c)
{
    return std::string(c.name) == "colors" ? 2 : 1;
}

class ToolOutputs : public ToolCourse, public ::testing::WithParamInterface<Command> {
protected:
    void SetUp() override
    {
        ToolCourse::SetUp();
        Write("route.txt", "0,-40\n25,-90,3\n5,-150 fit=4\n");
    }
    int RunWith(const std::string& out)
    {
        std::string args = GetParam().args;
        return Run(args.replace(args.find("OUT"), 3, out));
    }
    mode_t TypeOf(const std::string& name) const
    {
        struct stat st {};
        return lstat((dir / name).c_str(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
    }
    // A character device like /dev/null (1, 3) or /dev/full (1, 7); false when this
    // user may not make one.
    bool MakeDevice(const std::string& name, unsigned minor) const
    {
        return mknod((dir / name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }
};

TEST_P(ToolOutputs, ADeviceIsWrittenIntoNeverReplaced)
{
    if (!MakeDevice("null", 3) || !MakeDevice("full", 7))
        GTEST_SKIP() << "devices can be made only as root";
    EXPECT_EQ(RunWith("null"), 0) << out << err;
    EXPECT_EQ(TypeOf("null"), static_cast<mode_t>(S_IFCHR));
    EXPECT_EQ(RunWith("full"), Failed(GetParam())) << out << err;
    EXPECT_NE(err.find("full: No space left on device"), std::string::npos) << err;
    EXPECT_EQ(out.find("wrote"), std::string::npos) << out;
    EXPECT_EQ(TypeOf("full"), static_cast<mode_t>(S_IFCHR));
}

TEST_P(ToolOutputs, AFifoIsWrittenIntoWhenSomebodyReadsIt)
{
    ASSERT_EQ(mkfifo((dir / "unread").c_str(), 0644), 0);
    EXPECT_EQ(RunWith("unread"), Failed(GetParam())) << out << err;
    EXPECT_NE(err.find("unread: it is a FIFO that nobody reads"), std::string::npos) << err;
    EXPECT_EQ(TypeOf("unread"), static_cast<mode_t>(S_IFIFO));

    // A reader on the FIFO, until the writer is gone (or 30 s have passed).
    ASSERT_EQ(mkfifo((dir / "read").c_str(), 0644), 0);
    const int fd = open((dir / "read").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string got;
    std::thread reader([fd, &got] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            char buf[65536];
            const ssize_t n = read(fd, buf, sizeof buf);
            if (n > 0)
                got.append(buf, static_cast<size_t>(n));
            else if (n == 0 && !got.empty())
                return;  // the writer has closed it
        }
    });
    EXPECT_EQ(RunWith("read"), 0) << out << err;
    reader.join();
    close(fd);
    EXPECT_FALSE(got.empty());
    EXPECT_EQ(TypeOf("read"), static_cast<mode_t>(S_IFIFO));
}

TEST_P(ToolOutputs, ADirectoryIsRefused)
{
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(RunWith("folder"), Failed(GetParam())) << out << err;
    EXPECT_NE(err.find("folder: it is a directory, not replaced"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "folder"));
}

INSTANTIATE_TEST_SUITE_P(Commands, ToolOutputs, ::testing::ValuesIn(COMMANDS),
                         [](const ::testing::TestParamInfo<Command>& info) { return std::string(info.param.name); });

}  // namespace
