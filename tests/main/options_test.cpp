// The options table: the command line and the settings file read the same options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/gen/gen_util.h"
#include "main/options.h"

namespace {

// Runs ParseOptions on args as a program would and returns its status: -1 to go on, 0 after --help
// or --version, 2 for a bad command line. Options already set in o stay unless args give them,
// which the tests of precedence rely on.
int Parse(std::vector<std::string> args, COptions& o)
{
    args.insert(args.begin(), "kalven");
    // The pointers lead into the strings of args, so args must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    // Help, version and error texts are caught and dropped to keep them out of the test's own
    // output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = ParseOptions(static_cast<int>(argv.size()), argv.data(), o, "1.0");
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return status;
}

TEST(ShellOptions, CommandLine)
{
    // A scale runs from 1 to 16; the 0 in the first row means that none was given, and asking for
    // 0 is refused. The numbers in rows with another status than -1 are not compared.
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
    // record is an option of the command line, so the file must not set it even though the name is
    // known there.
    EXPECT_TRUE(o.recordPath.empty());
    for (const char* where : {":5: scale", ":6: unknown key 'colour'", ":7: unknown key 'record'", ":8: ",
                              ":9: fullscreen", ":10: line too long"})
        EXPECT_NE(err.find(cfg + where), std::string::npos) << where << " in\n" << err;
}

// A NUL byte is a bad byte of its own line: the line is reported and the next one read
// as usual, every line number as the file counts them.
TEST(ShellOptions, ANulByteSpoilsOnlyItsLine)
{
    CScratchDir dir;
    static const char text[] = "fullscreen = no\0\nscale = 3\nsca\0le = 4\nfullscreen = maybe\n";
    // The length is given because the text holds NUL bytes, at which a plain C string would end;
    // the 1 taken off is the literal's own terminator.
    const std::string cfg = dir.Write("kalven.cfg", std::string(text, sizeof text - 1));
    COptions o;
    testing::internal::CaptureStderr();
    const int reports = ReadSettings(cfg.c_str(), o);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reports, 3) << err;
    EXPECT_EQ(o.scale, 3);
    for (const char* where : {":1: a NUL byte in the line, ignored", ":3: a NUL byte in the line, ignored",
                              ":4: fullscreen"})
        EXPECT_NE(err.find(cfg + where), std::string::npos) << where << " in\n" << err;
    // C string functions stop at the NUL and find no line end behind it, which could pass for a
    // line that did not fit the buffer.
    EXPECT_EQ(err.find("too long"), std::string::npos) << err;
}

TEST(ShellOptions, MissingSettingsFileChangesNothing)
{
    COptions o;
    // The settings file is optional: its absence is no report, and the defaults stay.
    EXPECT_EQ(ReadSettings("/nonexistent/kalven.cfg", o), 0);
    EXPECT_EQ(o.scale, 0);
    EXPECT_FALSE(o.fullscreen);
}

TEST(ShellOptions, CommandLineWinsOverTheFile)
{
    CScratchDir dir;
    const std::string cfg = dir.Write("kalven.cfg", "scale = 3\nfullscreen = yes\n");
    COptions o;
    // The order decides who wins: both calls write to the same COptions, and the later one
    // replaces what it names.
    ReadSettings(cfg.c_str(), o);
    ASSERT_EQ(Parse({"--scale", "1"}, o), -1);
    EXPECT_EQ(o.scale, 1);
    EXPECT_TRUE(o.fullscreen);  // not given on the command line: the file's value stays
}

TEST(ShellOptions, FrameRateCapAndDeadZone)
{
    // The accepted ranges are 10 to 1000 for fps and 0 to 50 for the dead zone, tried at both ends
    // and one step beyond. An fps of 0 is the default for no cap but cannot be asked for.
    const struct {
        std::vector<std::string> args;
        int status, fps, deadZone;
    } cases[] = {
        {{}, -1, 0, 0},  // no cap, no dead zone: as the original
        {{"--fps", "60", "--deadzone", "8"}, -1, 60, 8},
        {{"--fps=10", "--deadzone=0"}, -1, 10, 0},
        {{"--fps", "1000", "--deadzone", "50"}, -1, 1000, 50},
        {{"--fps", "9"}, 2, 0, 0},
        {{"--fps", "0"}, 2, 0, 0},
        {{"--fps", "1001"}, 2, 0, 0},
        {{"--deadzone", "51"}, 2, 0, 0},
        {{"--deadzone", "-1"}, 2, 0, 0},
        {{"--virtual-joystick", "pad:x"}, 2, 0, 0},
    };
    for (const auto& c : cases) {
        COptions o;
        EXPECT_EQ(Parse(c.args, o), c.status) << testing::PrintToString(c.args);
        if (c.status == -1) {
            EXPECT_EQ(o.fps, c.fps) << testing::PrintToString(c.args);
            EXPECT_EQ(o.deadZone, c.deadZone) << testing::PrintToString(c.args);
        }
    }

    CScratchDir dir;
    const std::string cfg = dir.Write("kalven.cfg", "fps = 30\ndeadzone = 12\nvirtual-joystick = joystick:x\n");
    COptions o;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadSettings(cfg.c_str(), o), 1);  // the simulated stick is for the command line
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(":3: unknown key 'virtual-joystick'"), std::string::npos) << err;
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.deadZone, 12);
    EXPECT_TRUE(o.virtualJoystick.empty());
}

TEST(ShellOptions, GhostsSplitsAndInstruments)
{
    // The value of --ghost may be left out and then means "best"; a following word is taken as the
    // value unless it is an option itself. Repeated ghosts add up in the order given.
    const struct {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> ghosts;
        bool splits;
    } cases[] = {
        {{}, -1, {}, false},
        {{"--ghost"}, -1, {"best"}, false},
        {{"--ghost", "2"}, -1, {"2"}, false},
        {{"--ghost=7", "--splits"}, -1, {"7"}, true},
        {{"--ghost", "--splits"}, -1, {"best"}, true},  // an option is no ghost's value
        {{"--ghost", "a.flight", "--ghost", "3", "--ghost"}, -1, {"a.flight", "3", "best"}, false},
        {{"--ghost", "--ghost", "--ghost", "--ghost"}, 2, {"best", "best", "best"}, false},  // three at most
        {{"--ghost", "0"}, -1, {}, false},  // as in the file: no ghost
        {{"--ghost", "16"}, 2, {}, false},
        {{"--splits=yes"}, 2, {}, false},  // a flag takes no value on the command line
    };
    for (const auto& c : cases) {
        COptions o;
        EXPECT_EQ(Parse(c.args, o), c.status) << testing::PrintToString(c.args);
        // Ghosts and splits are compared after a refusal too: a fourth ghost gives status 2 and
        // leaves the first three in the list.
        EXPECT_EQ(o.ghosts, c.ghosts) << testing::PrintToString(c.args);
        EXPECT_EQ(o.splits, c.splits) << testing::PrintToString(c.args);
    }
    COptions o;
    ASSERT_EQ(Parse({"--instruments"}, o), -1);
    EXPECT_TRUE(o.instruments);
}

TEST(ShellOptions, TheCommandLinesGhostsReplaceTheFiles)
{
    CScratchDir dir;
    const std::string cfg = dir.Write("kalven.cfg", "ghost = yes\nghost = 4\nsplits = yes\ninstruments = yes\n");
    COptions o;
    // This first pass names no ghost, so the file is free to set them.
    ASSERT_EQ(Parse({"--splits"}, o), -1);  // as main does: the command line, the file, the command line
    EXPECT_EQ(ReadSettings(cfg.c_str(), o), 0);
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(o.ghosts, (std::vector<std::string>{"best", "4"}));
    EXPECT_TRUE(o.instruments);
    // The file's two ghosts are dropped, not added to: the list becomes "2" alone, while splits,
    // not named in this pass, keeps its value.
    ASSERT_EQ(Parse({"--ghost", "2"}, o), -1);
    EXPECT_EQ(o.ghosts, std::vector<std::string>{"2"});
    EXPECT_TRUE(o.splits);

    // Within a file, "no" empties the list gathered so far, so the 3 before it is gone.
    const std::string off = dir.Write("off.cfg", "ghost = 3\nghost = no\n");
    COptions p;
    EXPECT_EQ(ReadSettings(off.c_str(), p), 0);
    EXPECT_TRUE(p.ghosts.empty());
    EXPECT_FALSE(GhostIsFile("best"));
    EXPECT_FALSE(GhostIsFile("12"));
    EXPECT_FALSE(GhostIsFile("online"));  // the online record, fetched by the game
    // A number counts as one when it is the whole word; with more behind the digits it is a file
    // name.
    EXPECT_TRUE(GhostIsFile("12.flight"));
}

}  // namespace
