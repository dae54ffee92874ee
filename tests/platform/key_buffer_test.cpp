#include <gtest/gtest.h>

#include "platform/key_buffer.h"

namespace {

// A printable key arrives as a press, then its typed text.
void Type(CKeyBuffer& b, uint8_t scan, const char* text)
{
    b.Press(scan, 0);
    b.Text(text);
}

TEST(KeyBuffer, EachPressIsReadOnceWhetherAsScanCodeOrCharacter)
{
    CKeyBuffer b;
    Type(b, 0x1E, "a");
    b.Press(0x1C, 13);
    Type(b, 0x30, "B");
    EXPECT_EQ(b.PopChar(), 'a');      // name entry takes the 'a'...
    EXPECT_EQ(b.PopScanCode(), 0x1C); // ...so the menu sees Enter next
    EXPECT_EQ(b.PopChar(), 'B');
    EXPECT_EQ(b.PopScanCode(), -1);
    EXPECT_EQ(b.PopChar(), -1);
}

TEST(KeyBuffer, CharacterReadSkipsKeysThatTypeNothing)
{
    CKeyBuffer b;
    b.Press(0x48, 0);                 // cursor up
    b.EndPress();                     // its release: no text follows
    b.Press(0x0E, 8);                 // backspace
    b.Press(0x01, 27);                // Esc
    EXPECT_EQ(b.PopChar(), 8);
    EXPECT_EQ(b.PopChar(), 27);
    EXPECT_TRUE(b.Empty());
}

TEST(KeyBuffer, TextWithoutPressStandsAloneAndOnlyPrintableAsciiCounts)
{
    CKeyBuffer b;
    b.Press(0x48, 0);
    b.EndPress();
    b.Text("x");                      // composed text long after the press
    b.Text("\xC3\xA4");               // a-umlaut: not ASCII, dropped
    b.Text("\t");
    EXPECT_EQ(b.PopScanCode(), 0x48); // the cursor key kept no character...
    EXPECT_EQ(b.PopScanCode(), -1);   // ...and the text alone has no scan code
    b.Text("~ ");
    EXPECT_EQ(b.PopChar(), '~');
    EXPECT_EQ(b.PopChar(), ' ');
}

TEST(KeyBuffer, HoldsFifteenPressesLikeTheBiosBuffer)
{
    CKeyBuffer b;
    for (int i = 0; i < 20; ++i)
        Type(b, static_cast<uint8_t>(0x10 + i), "q");
    int n = 0;
    while (b.PopScanCode() != -1)
        ++n;
    EXPECT_EQ(n, 15);
}

// A repeat the screen must not see (a key held over from the screen before) takes the
// text it types with it; the next press types as usual.
TEST(KeyBuffer, ADroppedPressTypesNothing)
{
    CKeyBuffer b;
    for (int i = 0; i < 5; ++i) {
        b.DropPress();
        b.Text("x");
    }
    b.EndPress();
    Type(b, 0x1E, "a");
    EXPECT_EQ(b.PopChar(), 'a');
    EXPECT_EQ(b.PopChar(), -1);
}

TEST(KeyBuffer, ClearDropsEverythingIncludingAnOpenPress)
{
    CKeyBuffer b;
    b.Press(0x1E, 0);
    b.Clear();
    b.Text("a");
    EXPECT_EQ(b.PopScanCode(), -1);
}

}  // namespace
