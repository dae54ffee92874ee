// F1's help over the menu and over an editing flight: shown until the next key, which
// does nothing else; then the screen exactly as it was.
#include "tests/main/game_fixture.h"

#include <vector>

#include "main/help.h"

namespace game_test {
namespace {

constexpr uint8_t F1 = KEY_F1;

// Keeps the text screen as each key read found it.
class WatchedPlatform : public ScriptedPlatform {
public:
    struct Seen {
        std::vector<std::string> rows;
        int cursorX, cursorY, cursorStart, cursorEnd;
        bool graphics;
    };
    std::vector<Seen> seen;

    uint8_t WaitScanCode() override
    {
        Seen s{{}, cursorX, cursorY, cursorStart, cursorEnd, graphicsMode};
        for (int y = 0; y < TEXT_ROWS; ++y)
            s.rows.push_back(TextRow(y));
        seen.push_back(s);
        return ScriptedPlatform::WaitScanCode();
    }

    // A page around the game (a browser's) with keys of its own.
    const HelpLines* page = nullptr;
    const HelpLines* SurroundingHelp() const override { return page; }
};

bool Shows(const WatchedPlatform::Seen& s, const std::string& text)
{
    for (const std::string& row : s.rows)
        if (row.find(text) != std::string::npos)
            return true;
    return false;
}

class Help : public GameRun {
protected:
    WatchedPlatform watched;
    void SetUp() override
    {
        GameRun::SetUp();
        watched.clockStep = TICK;
        pPlatform = &watched;
    }
};

TEST_F(Help, OverTheMenuUntilTheNextKeyThenTheMenuAsItWas)
{
    for (uint8_t code : {DOWN, F1, DOWN, ESC})
        watched.QueueScanCode(code);
    Run();
    ASSERT_EQ(watched.seen.size(), 4u);
    const auto& before = watched.seen[1];  // the menu, second course chosen
    const auto& help = watched.seen[2];
    const auto& after = watched.seen[3];
    EXPECT_TRUE(Shows(help, "KALVEN - HELP"));
    for (const char* topic : {"Keyboard 1", "Keyboard 2", "Joystick 1", "N: a new object", "F12"})
        EXPECT_TRUE(Shows(help, topic)) << topic;
    EXPECT_TRUE(Shows(help, "GAME DIRECTORY    " + fs::current_path().string()));
    EXPECT_FALSE(Shows(help, "LIST OF COURSES"));
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.cursorX, before.cursorX);
    EXPECT_EQ(after.cursorY, before.cursorY);
    EXPECT_EQ(after.cursorStart, before.cursorStart);
    EXPECT_EQ(after.cursorEnd, before.cursorEnd);
    EXPECT_EQ(chooselevel, 1);  // the key that ended the help moved nothing
}

// Around the game a page names its own keys instead of the window's, and no directory.
TEST_F(Help, APageNamesItsOwnKeys)
{
    const CPlatform::HelpLines lines = {" PAGE              F12: a picture", "                   Tab: the page", nullptr};
    watched.page = &lines;
    for (uint8_t code : {F1, SPACE, ESC})
        watched.QueueScanCode(code);
    Run();
    ASSERT_EQ(watched.seen.size(), 3u);
    const auto& help = watched.seen[1];
    EXPECT_TRUE(Shows(help, "KALVEN - HELP"));
    EXPECT_TRUE(Shows(help, lines[0]));
    EXPECT_TRUE(Shows(help, lines[1]));
    for (const char* window : {"WINDOW", "Alt+Enter", "GAME DIRECTORY"})
        EXPECT_FALSE(Shows(help, window)) << window;
}

TEST_F(Help, OverAnEditingFlightThenTheFlightGoesOn)
{
    watched.QueueScanCode(KEY_E);
    watched.QueueKeyBytes({F1}, 5);
    watched.QueueKeyBytes({static_cast<uint8_t>(F1 | 0x80)}, 6);
    watched.QueueScanCode(SPACE);    // ends the help
    watched.QueueKeyBytes({ESC}, 12);
    watched.QueueKeyBytes({static_cast<uint8_t>(ESC | 0x80)}, 13);
    watched.QueueScanCode(ESC);      // leaves the menu
    Run();
    ASSERT_EQ(watched.seen.size(), 3u);
    EXPECT_TRUE(Shows(watched.seen[1], "KALVEN - HELP"));
    EXPECT_FALSE(watched.seen[1].graphics);  // on the text screen
    EXPECT_GE(watched.shownPages.size(), 12u);  // the flight went on to its Esc
    EXPECT_FALSE(watched.graphicsMode);
}

TEST_F(Help, F1InARaceDoesNothing)
{
    watched.QueueScanCode(ENTER);
    watched.QueueKeyBytes({F1}, 5);
    watched.QueueKeyBytes({static_cast<uint8_t>(F1 | 0x80)}, 6);
    watched.QueueKeyBytes({ESC}, 12);
    watched.QueueKeyBytes({static_cast<uint8_t>(ESC | 0x80)}, 13);
    watched.QueueScanCode(SPACE);  // the hall of fame's "Press any key"
    watched.QueueScanCode(ESC);
    Run();
    for (const auto& s : watched.seen)
        EXPECT_FALSE(Shows(s, "KALVEN - HELP"));
}

}  // namespace
}  // namespace game_test
