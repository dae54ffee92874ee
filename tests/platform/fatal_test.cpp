// A fatal error ends the program with its message on standard output, on the text screen
// and in the platform's hands until the player has seen it, then exits with its status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/null_platform.h"
#include "platform/output.h"
#include "platform/scripted/scripted_platform.h"

namespace {

// Tells on standard error what it was given to show and what the text screen held then.
class ShowingPlatform : public ScriptedPlatform {
public:
    void ShowFatalError(const char* message) override
    {
        std::string row = TextRow(cursorY - 1);
        row.erase(row.find_last_not_of(' ') + 1);
        fprintf(stderr, "shown <%s> screen <%s>\n", message, row.c_str());
    }
};

void FailInAWindow(bool silenced)
{
    ShowingPlatform platform;
    pPlatform = &platform;
    consoleSilent = silenced;  // a fatal message is never swallowed
    FatalExit(10, "ERROR: %s\n", "Can not open height-transformation table");
}

TEST(FatalExit, ShowsTheMessageOnScreenThenExitsWithItsStatus)
{
    const char* shown =
        "shown <ERROR: Can not open height-transformation table\n> "
        "screen <ERROR: Can not open height-transformation table>";
    EXPECT_EXIT(FailInAWindow(false), ::testing::ExitedWithCode(10), shown);
    EXPECT_EXIT(FailInAWindow(true), ::testing::ExitedWithCode(10), shown);
}

TEST(FatalExit, WithoutAPlatformItOnlyPrintsAndExits)
{
    EXPECT_EXIT(
        {
            pPlatform = &nullPlatform;
            FatalExit(1, "Unexpected end of file!\n");
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
