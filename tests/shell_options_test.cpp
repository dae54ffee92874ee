// The options table: the command line and the settings file read the same options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gen_util.h"
#include "main/options.h"

namespace {

// Returns ParseOptions's status for `args`, with a program name put in front as argv[0]. The name
// goes in before the pointers are taken, since an insertion moves the strings and would leave
// earlier pointers dangling. Whatever is printed is captured and dropped, so help texts and error
// messages stay out of the test log.
int Parse(std::vector<std::string> args, COptions& o)
{
    args.insert(args.begin(), "kalven");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = ParseOptions(static_cast<int>(argv.size()), argv.data(), o, "1.0");
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return status;
}

TEST(ShellOptions, CommandLine)
{
    // Status -1 goes with a command line that parsed, 0 with one that asks for help or the
    // version, and 2 with a refused one. The scale cases sit on the bounds: 16 is taken, 0 and 17
    // are refused, and "3x" shows that trailing text is not ignored.
    const struct {
        std::vector<std::string> args;
        int status;
        int scale;
        bool fullscreen;
    } cases[] = {
        {{}, -1, 0, false},
        {{"--scale", "2"}, -1, 2, false},
        {{"--scale=16", "--fullscreen"}, -1, 16, true},
        {{"--scale", "0"}, 2, 0, false},
        {{"--scale", "17"}, 2, 0, false},
        {{"--scale", "3x"}, 2, 0, false},
        {{"--scale"}, 2, 0, false},
        {{"--fullscreen=yes"}, 2, 0, false},
        {{"--bogus"}, 2, 0, false},
        {{"extra"}, 2, 0, false},
        {{"--help"}, 0, 0, false},
        {{"--version"}, 0, 0, false},
    };
    for (const auto& c : cases) {
        COptions o;
        EXPECT_EQ(Parse(c.args, o), c.status) << testing::PrintToString(c.args);
        // After a status of 0 or 2 the contents of `o` are left unchecked, so the scale and
        // fullscreen columns of those rows have no effect.
        if (c.status == -1) {
            EXPECT_EQ(o.scale, c.scale) << testing::PrintToString(c.args);
            EXPECT_EQ(o.fullscreen, c.fullscreen) << testing::PrintToString(c.args);
        }
    }
}

TEST(ShellOptions, SettingsFileGoodBadAndUnknownLines)
{
    CScratchDir dir;
    const std::string cfg = dir.Write("kalven.cfg",
                                      "# my settings\n"
                                      "\n"
                                      "  scale = 3   # a comment after the value\r\n"
                                      "fullscreen=yes\n"
                                      "scale = 99\n"         // line 5: bad value, scale stays 3
                                      "colour = blue\n"      // line 6: unknown key
                                      "record = x.rec\n"     // line 7: command line only
                                      "just words\n"         // line 8: no '='
                                      "fullscreen = maybe\n" // line 9: bad flag
                                      + std::string(600, 'x') + "\n");  // line 10: too long
    COptions o;
    testing::internal::CaptureStderr();
    const int reports = ReadSettings(cfg.c_str(), o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports, 6);
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.recordPath.empty());
    for (const char* where : {":5: scale", ":6: unknown key 'colour'", ":7: unknown key 'record'", ":8: ",
                              ":9: fullscreen", ":10: line too long"})
        EXPECT_NE(err.find(cfg + where), std::string::npos) << where << " in\n" << err;
}

TEST(ShellOptions, MissingSettingsFileChangesNothing)
{
    COptions o;
    EXPECT_EQ(ReadSettings("/nonexistent/kalven.cfg", o), 0);
    EXPECT_EQ(o.scale, 0);
    EXPECT_FALSE(o.fullscreen);
}

TEST(ShellOptions, CommandLineWinsOverTheFile)
{
    CScratchDir dir;
    const std::string cfg = dir.Write("kalven.cfg", "scale = 3\nfullscreen = yes\n");
    COptions o;
    // The order matters: both calls write to the same `o`, so the file has to be read first for
    // the command line to override it.
    ReadSettings(cfg.c_str(), o);
    ASSERT_EQ(Parse({"--scale", "1"}, o), -1);
    EXPECT_EQ(o.scale, 1);
    EXPECT_TRUE(o.fullscreen);  // not given on the command line: the file's value stays
}

}  // namespace
