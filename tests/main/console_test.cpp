#include <gtest/gtest.h>

#include "tests/main/fake_text_platform.h"
#include "main/console.h"

namespace {

// The screen filled with a pattern, so that any cell written shows.
void Scribble(FakeTextPlatform& p)
{
    for (auto& c : p.text)
        c = TextCell{'.', 3};
}

// Every cell except those listed still holds the pattern.
void ExpectUntouchedExcept(const FakeTextPlatform& p,
                           std::initializer_list<std::pair<int, int>> cells)
{
    for (int y = 0; y < TEXT_ROWS; ++y)
        for (int x = 0; x < TEXT_COLS; ++x) {
            bool listed = false;
            for (const auto& c : cells)
                listed = listed || (c.first == x && c.second == y);
            if (!listed) {
                EXPECT_EQ(p.Cell(x, y).ch, '.') << x << "," << y;
                EXPECT_EQ(p.Cell(x, y).attr, 3) << x << "," << y;
            }
        }
}

TEST(Console, ClrscrBlanksEverythingButLeavesTheCursor)
{
    FakeTextPlatform p;
    Scribble(p);
    p.SetCursorPos(12, 7);
    curx = 40;
    cury = 20;
    attr = 112;
    CLRSCR();
    for (const auto& c : p.text) {
        EXPECT_EQ(c.ch, ' ');
        EXPECT_EQ(c.attr, 7);
    }
    EXPECT_EQ(curx, 0);
    EXPECT_EQ(cury, 0);
    EXPECT_EQ(attr, 7);
    EXPECT_EQ(p.cursorX, 12);
    EXPECT_EQ(p.cursorY, 7);
}

TEST(Console, GotoxyIsOneBasedAndMovesTheCursor)
{
    FakeTextPlatform p;
    GOTOXY(5, 3);
    EXPECT_EQ(curx, 4);
    EXPECT_EQ(cury, 2);
    EXPECT_EQ(p.cursorX, 4);
    EXPECT_EQ(p.cursorY, 2);
}

TEST(Console, TabsSkipAndLineFeedsReturnToColumnZero)
{
    FakeTextPlatform p;
    Scribble(p);
    RESET();
    GOTOXY(4, 2);
    PRINT("a\tb\ncd");
    EXPECT_EQ(p.Cell(3, 1).ch, 'a');
    EXPECT_EQ(p.Cell(12, 1).ch, 'b');  // the tab wrote nothing in columns 4 to 11
    EXPECT_EQ(p.Cell(0, 2).ch, 'c');
    EXPECT_EQ(p.Cell(1, 2).ch, 'd');
    EXPECT_EQ(p.Cell(1, 2).attr, 7);
    EXPECT_EQ(curx, 2);
    EXPECT_EQ(cury, 2);
    ExpectUntouchedExcept(p, {{3, 1}, {12, 1}, {0, 2}, {1, 2}});
    EXPECT_EQ(p.cursorX, 3);  // PRINT leaves the hardware cursor alone
}

TEST(Console, ReverseVideoIsAttribute112)
{
    FakeTextPlatform p;
    GOTOXY(1, 1);
    REVERSE();
    PRINT("\xB0");
    RESET();
    PRINT("x");
    EXPECT_EQ(p.Cell(0, 0).ch, 0xB0);  // codes above 127 arrive unchanged
    EXPECT_EQ(p.Cell(0, 0).attr, 112);
    EXPECT_EQ(p.Cell(1, 0).attr, 7);
}

TEST(Console, CharactersOffTheScreenAreDropped)
{
    FakeTextPlatform p;
    Scribble(p);
    RESET();
    GOTOXY(78, 25);  // column 77 of the last row
    PRINT("abcdef");
    GOTOXY(1, 26);   // below the screen
    PRINT("below");
    GOTOXY(0, 1);    // one left of column 0
    PRINT("LR");
    GOTOXY(1, 0);    // above the screen
    PRINT("up\n");
    PRINT("\t\t\t\t\t\t\t\t\t\t\tfar right");
    ExpectUntouchedExcept(p, {{77, 24}, {78, 24}, {79, 24}, {0, 0}});
    EXPECT_EQ(p.Chars(24, 77, 79), "abc");  // no wrap onto another row
    EXPECT_EQ(p.Cell(0, 0).ch, 'R');
}

TEST(Console, CursorShapes)
{
    FakeTextPlatform p;
    cursoroff();
    EXPECT_EQ(p.cursorStart, 7);
    EXPECT_EQ(p.cursorEnd, 0);
    cursoron();
    EXPECT_EQ(p.cursorStart, 6);
    EXPECT_EQ(p.cursorEnd, 7);
}

TEST(Console, WaitsEndOnceTheWindowIsClosing)
{
    FakeTextPlatform p;
    p.Press({28});
    p.Type("x");
    EXPECT_EQ(WaitKey(), 28);
    EXPECT_EQ(WaitTypedChar(), 'x');
    p.Press({28});
    p.Type("x");
    p.quitRequested = true;
    EXPECT_EQ(WaitKey(), 1);
    EXPECT_EQ(WaitTypedChar(), 13);
    EXPECT_EQ(p.keys.size(), 1u);  // the platform was not asked again
}

}  // namespace
