#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/main/fake_text_platform.h"
#include "handler/kbdhandler.h"
#include "main/globals.h"
#include "main/levels.h"
#include "main/menu.h"
#include "platform/files.h"
#include "platform/game_dir.h"

namespace {

using Screen = std::array<TextCell, TEXT_COLS * TEXT_ROWS>;

constexpr uint8_t ESC = 1, KEY_E = 18, ENTER = 28, UP = 72, LEFT = 75, RIGHT = 77, DOWN = 80;
constexpr uint8_t KEY_X = 45;  // a key the menu does not answer to

// The three handlers of the run, as plain handlers: the menu only walks their chain and
// shows their names. They live as long as the program, as the real ones do.
struct Chain {
    CHandler k1, k2, j1;
    Chain()
    {
        k1.SetName("  Keyboard 1");
        k2.SetName("  Keyboard 2");
        j1.SetName("  Joystick 1");
        k1.m_pLink = &k2;
        k2.m_pLink = &j1;
    }
};
Chain& TheChain()
{
    static Chain chain;
    return chain;
}

// Course i is "F<i>" with the title "Course <i>" (left aligned in the field) and seed
// 100 + i.
void SetCourses(int n)
{
    levels = n;
    for (int i = 0; i < n; ++i) {
        snprintf(levfnames[i], sizeof levfnames[i], "F%d", i);
        snprintf(levnames[i], sizeof levnames[i], "Course %-28d", i);
        levrandom[i] = 100u + static_cast<uint32_t>(i);
    }
}

class Menu : public ::testing::Test {
protected:
    FakeTextPlatform p;

    void SetUp() override
    {
        // Keyboard 1's handler stands in for the keyboard handler object: the menu uses
        // it only as the head of the chain.
        keyhandler = reinterpret_cast<CKbdHandler*>(&TheChain().k1);
        pHandler[0] = &TheChain().k1;
        pHandler[1] = nullptr;
        chooselevel = 0;
        choosehandler = 0;
        playlevelname = nullptr;
        playlevelrandom = 0;
        exitgame = 0;
        editing = 0;
        SetCourses(3);
    }
    void TearDown() override { keyhandler = nullptr; }

    static std::string Row(const Screen& s, int y, int x0, int x1)
    {
        return FakeTextPlatform::Chars(s, y, x0, x1);
    }
    // Rows 14 to 24 of the list column that show in reverse video.
    static std::vector<int> HighlightedRows(const Screen& s)
    {
        std::vector<int> rows;
        for (int y = 14; y < TEXT_ROWS; ++y)
            if (s[y * TEXT_COLS + 4].attr == 112)
                rows.push_back(y);
        return rows;
    }
    // The name shown in slot s's box, with the 15 characters of the box's inside.
    static std::string BoxName(const Screen& s, int slot)
    {
        return Row(s, 14 + 5 * slot, 50, 64);
    }
    static bool Framed(const Screen& s, int slot)
    {
        const int top = 13 + 5 * slot;
        return Row(s, top, 49, 65) == "\xDA" + std::string(15, '\xC4') + "\xBF" &&
               s[(top + 1) * TEXT_COLS + 49].ch == 179 && s[(top + 1) * TEXT_COLS + 65].ch == 179 &&
               Row(s, top + 2, 49, 65) == "\xC0" + std::string(15, '\xC4') + "\xD9";
    }
    static bool Unframed(const Screen& s, int slot)
    {
        const int top = 13 + 5 * slot;
        return Row(s, top, 49, 65) == std::string(17, ' ') &&
               s[(top + 1) * TEXT_COLS + 49].ch == ' ' && s[(top + 1) * TEXT_COLS + 65].ch == ' ' &&
               Row(s, top + 2, 49, 65) == std::string(17, ' ');
    }
};

TEST_F(Menu, TitleScreenLayout)
{
    SetCourses(0);
    gameDirectory = "/home/ace/.local/share/kalven";
    dataDirectory.clear();
    p.Press({ESC});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 1u);
    const Screen& s = p.atKeyWait[0];

    // What every cell must hold; 0 marks the title area, where only code 176 and spaces go.
    Screen want;
    auto put = [&](int x, int y, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i)
            want[y * TEXT_COLS + x + static_cast<int>(i)].ch = static_cast<uint8_t>(text[i]);
    };
    put(0, 0, "\xC9" + std::string(78, '\xCD') + "\xBB");
    for (int y = 1; y <= 22; ++y)
        put(0, y, "\xBA" + std::string(78, ' ') + "\xBA");
    put(0, 23, "\xC8" + std::string(78, '\xCD') + "\xBC");
    for (int y = 2; y <= 6; ++y)
        put(16, y, std::string(49, '\0'));
    put(13, 12, "LIST OF COURSES");
    put(52, 12, "PLAYER ONE");
    put(52, 17, "PLAYER TWO");
    put(3, 13, "\xDA" + std::string(35, '\xC4') + "\xBF");
    for (int y = 14; y <= 20; ++y)
        put(3, y, "\xB3" + std::string(35, ' ') + "\xB3");
    put(3, 21, "\xC0" + std::string(35, '\xC4') + "\xD9");
    // With no course, where the list was looked for and how to name the courses.
    put(4, 14, "No course list \"levels\" here:");
    put(4, 15, "/home/ace/.local/share/kalven");
    put(4, 17, "Start with --data-dir DIR (the");
    put(4, 18, "courses' directory) or, in the");
    put(4, 19, "source tree, scripts/play.sh");
    put(50, 14, "  Keyboard 1");
    put(50, 19, "    NONE");

    int shade = 0;
    for (int y = 0; y < TEXT_ROWS; ++y)
        for (int x = 0; x < TEXT_COLS; ++x) {
            const TextCell& c = s[y * TEXT_COLS + x];
            const uint8_t w = want[y * TEXT_COLS + x].ch;
            EXPECT_EQ(c.attr, 7) << x << "," << y;
            if (w == 0) {
                EXPECT_TRUE(c.ch == 176 || c.ch == ' ') << x << "," << y << ": " << int(c.ch);
                shade += c.ch == 176;
            } else {
                EXPECT_EQ(c.ch, w) << x << "," << y;
            }
        }
    EXPECT_GT(shade, 100);  // the title is there, not just blank space
    EXPECT_EQ(p.cursorX, 0);
    EXPECT_EQ(p.cursorY, 0);
    EXPECT_EQ(exitgame, 1);
}

TEST_F(Menu, CourseListHighlightsTheChosenCourse)
{
    // Up at the first and down at the last course change nothing.
    p.Press({UP, DOWN, DOWN, DOWN, UP, ENTER});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 6u);
    const std::vector<std::vector<int>> highlighted = {{14}, {14}, {15}, {16}, {16}, {15}};
    for (size_t i = 0; i < highlighted.size(); ++i)
        EXPECT_EQ(HighlightedRows(p.atKeyWait[i]), highlighted[i]) << "wait " << i;
    EXPECT_EQ(Row(p.atKeyWait[0], 15, 4, 38), std::string(levnames[1]));
    EXPECT_EQ(p.atKeyWait[0][14 * TEXT_COLS + 38].attr, 112);  // the whole field
    EXPECT_EQ(p.atKeyWait[0][14 * TEXT_COLS + 39].attr, 7);
    EXPECT_EQ(chooselevel, 1);
    EXPECT_EQ(playlevelname, levfnames[1]);
    EXPECT_EQ(playlevelrandom, 101u);
    EXPECT_EQ(editing, 0);
    EXPECT_EQ(exitgame, 0);
}

TEST_F(Menu, EStartsAnEditingFlightAndTheCursorIsKeptForTheNextVisit)
{
    p.Press({DOWN, DOWN, KEY_E});
    menu();
    EXPECT_EQ(editing, 1);
    EXPECT_EQ(playlevelname, levfnames[2]);
    EXPECT_EQ(playlevelrandom, 102u);

    p.atKeyWait.clear();
    p.Press({RIGHT, DOWN, ESC});
    menu();
    EXPECT_EQ(editing, 0);  // every visit starts as a normal flight
    EXPECT_EQ(exitgame, 1);
    EXPECT_EQ(HighlightedRows(p.atKeyWait[0]), std::vector<int>{16});

    exitgame = 0;
    p.atKeyWait.clear();
    p.Press({RIGHT, ESC});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 2u);
    EXPECT_EQ(HighlightedRows(p.atKeyWait[0]), std::vector<int>{16});
    EXPECT_TRUE(Framed(p.atKeyWait[1], 1));  // player two's box, chosen last time
    EXPECT_EQ(exitgame, 1);
}

TEST_F(Menu, EscLeavesFromEitherMode)
{
    p.Press({ESC});
    menu();
    EXPECT_EQ(exitgame, 1);
    EXPECT_EQ(playlevelname, nullptr);

    exitgame = 0;
    p.Press({RIGHT, ESC});
    menu();
    EXPECT_EQ(exitgame, 1);
    EXPECT_EQ(playlevelname, nullptr);
}

TEST_F(Menu, PlayerModeMovesTheFrame)
{
    p.Press({RIGHT, DOWN, DOWN, UP, UP, LEFT, ESC});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 7u);
    // Course mode at first: list highlighted, no frame.
    EXPECT_EQ(HighlightedRows(p.atKeyWait[0]), std::vector<int>{14});
    EXPECT_TRUE(Unframed(p.atKeyWait[0], 0) && Unframed(p.atKeyWait[0], 1));
    // Player mode: no highlight, the frame on slot 0, 1, 1 (limit), 0, 0 (limit).
    const int frame[] = {0, 1, 1, 0, 0};
    for (int i = 0; i < 5; ++i) {
        const Screen& s = p.atKeyWait[1 + i];
        EXPECT_TRUE(HighlightedRows(s).empty()) << i;
        EXPECT_TRUE(Framed(s, frame[i]) && Unframed(s, 1 - frame[i])) << i;
        EXPECT_EQ(BoxName(s, 0), "  Keyboard 1   ");
        EXPECT_EQ(BoxName(s, 1), "    NONE       ");
    }
    // Back in course mode.
    EXPECT_EQ(HighlightedRows(p.atKeyWait[6]), std::vector<int>{14});
    EXPECT_TRUE(Unframed(p.atKeyWait[6], 0) && Unframed(p.atKeyWait[6], 1));
    EXPECT_EQ(choosehandler, 0);
}

TEST_F(Menu, EnterWalksTheHandlerChain)
{
    p.Press({RIGHT, DOWN, ENTER, ENTER, ENTER, ENTER, ENTER, LEFT, ENTER});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 9u);
    const char* names[] = {"    NONE", "  Keyboard 1", "  Keyboard 2", "  Joystick 1", "    NONE",
                           "  Keyboard 1"};
    for (int i = 0; i < 6; ++i) {
        std::string want = names[i];
        want.resize(15, ' ');  // nothing of a longer name is left behind
        EXPECT_EQ(BoxName(p.atKeyWait[2 + i], 1), want) << i;
        EXPECT_TRUE(Framed(p.atKeyWait[2 + i], 1)) << i;
    }
    EXPECT_EQ(pHandler[0], &TheChain().k1);
    EXPECT_EQ(pHandler[1], &TheChain().k1);  // both slots may share a handler
    EXPECT_EQ(playlevelname, levfnames[0]);  // Enter in player mode started nothing
    EXPECT_EQ(exitgame, 0);
}

TEST_F(Menu, EnterOnPlayerOneSteps)
{
    p.Press({RIGHT, ENTER, ESC});
    menu();
    EXPECT_EQ(pHandler[0], &TheChain().k2);
    EXPECT_EQ(BoxName(p.atKeyWait[2], 0), "  Keyboard 2   ");
}

TEST_F(Menu, OtherKeysCauseNoRedraw)
{
    // Each ignored key first marks the list and the boxes; the mark survives until a
    // key that redraws.
    auto mark = [](FakeTextPlatform& f) {
        f.PutCell(4, 14, 'Z', 7);
        f.PutCell(50, 14, 'Z', 7);
    };
    p.keys.push_back({KEY_X, mark});
    p.keys.push_back({LEFT, mark});   // cursor left means nothing in course mode
    p.keys.push_back({UP, nullptr});  // redraws the list
    p.keys.push_back({RIGHT, nullptr});
    p.keys.push_back({KEY_X, mark});
    p.keys.push_back({RIGHT, mark});  // cursor right and E mean nothing in player mode
    p.keys.push_back({KEY_E, mark});
    p.keys.push_back({UP, nullptr});  // redraws the boxes
    p.Press({ESC});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 9u);
    auto at = [&](size_t wait, int x, int y) { return p.atKeyWait[wait][y * TEXT_COLS + x].ch; };
    EXPECT_EQ(at(1, 4, 14), 'Z');
    EXPECT_EQ(at(2, 4, 14), 'Z');
    EXPECT_EQ(at(3, 4, 14), 'C');     // "Course 0" again
    EXPECT_EQ(at(3, 50, 14), 'Z');    // the list redraw left the boxes alone
    EXPECT_EQ(at(5, 50, 14), 'Z');
    EXPECT_EQ(at(6, 50, 14), 'Z');
    EXPECT_EQ(at(7, 50, 14), 'Z');
    EXPECT_EQ(at(8, 50, 14), ' ');    // "  Keyboard 1" again
    EXPECT_EQ(editing, 0);
    EXPECT_EQ(playlevelname, nullptr);
}

TEST_F(Menu, LongListsRunOverTheBox)
{
    SetCourses(12);
    p.Press({DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, ENTER});
    menu();
    const Screen& s = p.atKeyWait[0];
    EXPECT_EQ(Row(s, 21, 3, 39), std::string("\xC0") + levnames[7] + "\xD9");  // box bottom
    EXPECT_EQ(Row(s, 22, 4, 38), std::string(levnames[8]));
    EXPECT_EQ(Row(s, 23, 0, 3), "\xC8\xCD\xCD\xCD");                              // frame bottom
    EXPECT_EQ(Row(s, 23, 4, 38), std::string(levnames[9]));
    EXPECT_EQ(Row(s, 24, 4, 38), std::string(levnames[10]));
    EXPECT_EQ(Row(s, 24, 0, 3), "    ");
    // Course 11 is off the screen but can still be chosen.
    EXPECT_EQ(chooselevel, 11);
    EXPECT_EQ(playlevelname, levfnames[11]);
    EXPECT_EQ(playlevelrandom, 111u);
    EXPECT_EQ(HighlightedRows(p.atKeyWait[10]), std::vector<int>{24});
    EXPECT_TRUE(HighlightedRows(p.atKeyWait[11]).empty());
}

TEST_F(Menu, EmptyListStartsNoFlight)
{
    SetCourses(0);
    p.Press({ENTER, KEY_E, DOWN, UP, ENTER, RIGHT, LEFT, KEY_E});
    menu();  // the script runs out: the window closes, which the menu takes as Esc
    EXPECT_EQ(exitgame, 1);
    EXPECT_EQ(playlevelname, nullptr);
    EXPECT_EQ(editing, 0);
    EXPECT_EQ(chooselevel, 0);
    for (const Screen& s : p.atKeyWait)
        EXPECT_EQ(Row(s, 14, 4, 38), "No course list \"levels\" here:" + std::string(6, ' '));
}

TEST_F(Menu, ClosingTheWindowLeavesTheMenu)
{
    p.Press({RIGHT, DOWN});
    menu();
    EXPECT_EQ(exitgame, 1);
    EXPECT_TRUE(p.quitRequested);
    EXPECT_EQ(p.keyWaits, 3);  // asked once after the close, then left
}

}  // namespace
