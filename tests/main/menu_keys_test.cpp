// The menu's own screens beyond the original's keys: H shows the hall of fame of the course
// under the cursor, F2 the Controls screen, whose choices are checked and saved; each
// leaves the menu exactly as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/main/fake_text_platform.h"
#include "tests/gen/gen_util.h"
#include "handler/kbdhandler.h"
#include "handler/key_layout.h"
#include "main/globals.h"
#include "main/levels.h"
#include "main/menu.h"

namespace {

// These are PC keyboard scan codes, not characters.
constexpr uint8_t ESC = 1, ENTER = 28, DOWN = 80, KEY_H = 35, F2 = 60, KEY_W = 0x11, KEY_R = 0x13,
                  KEY_X = 45;

// Runs menu() on scripted keys with a scratch directory as the current one, so that relative names
// such as F1.HI and kalven.cfg are found and written there.
class MenuKeys : public ::testing::Test {
protected:
    FakeTextPlatform p;
    CScratchDir dir;
    std::string oldDir;
    CHandler k1;

    void SetUp() override
    {
        char buf[4096];
        oldDir = getcwd(buf, sizeof buf) ? buf : ".";
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        // k1 is a plain CHandler behind a CKbdHandler pointer, so nothing a CHandler lacks may be
        // reached through it.
        keyhandler = reinterpret_cast<CKbdHandler*>(&k1);
        pHandler[0] = &k1;
        pHandler[1] = nullptr;
        chooselevel = choosehandler = 0;
        exitgame = editing = 0;
        levels = 2;
        for (int i = 0; i < levels; ++i) {
            snprintf(levfnames[i], sizeof levfnames[i], "F%d", i);
            // "Course " and the padded number make 7 + 28 = 35 characters, the full width of a
            // title.
            snprintf(levnames[i], sizeof levnames[i], "Course %-28d", i);
        }
    }
    void TearDown() override
    {
        keyhandler = nullptr;
        // The key layouts outlive the fixture; without this a key changed in one test would still
        // be set in the next.
        SetKeyLayouts(CKeyLayouts{});
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
    }
    static std::string Row(const FakeTextPlatform& p, size_t wait, int y)
    {
        // atKeyWait[n] is the screen as it stood when key n, counted from 0, was awaited, so it
        // shows the effect of the n keys before it.
        return FakeTextPlatform::Chars(p.atKeyWait[wait], y, 0, TEXT_COLS - 1);
    }
};

TEST_F(MenuKeys, HShowsTheHallOfFameOfTheCourseUnderTheCursor)
{
    dir.Write("F1.HI", "12.5\nAce\n20.25\nBee\n");
    // Wait 1 shows the menu with the cursor on F1, wait 2 the hall of fame, and wait 3 the menu
    // again after X.
    p.Press({DOWN, KEY_H, KEY_X, ESC});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 4u);
    EXPECT_NE(Row(p, 2, 3).find("THE HALL OF FAME"), std::string::npos) << Row(p, 2, 3);
    EXPECT_NE(Row(p, 2, 6).find(" 12.50 \xB3 Ace"), std::string::npos) << Row(p, 2, 6);
    EXPECT_NE(Row(p, 2, 7).find(" 20.25 \xB3 Bee"), std::string::npos) << Row(p, 2, 7);
    EXPECT_NE(Row(p, 2, 22).find("Press any key"), std::string::npos);
    EXPECT_TRUE(p.atKeyWait[3] == p.atKeyWait[1]) << "the menu did not come back as it was";
    EXPECT_EQ(exitgame, 1);
}

TEST_F(MenuKeys, F2ChangesAKeyRefusesOneInUseAndSavesTheFile)
{
    dir.Write("kalven.cfg", "scale = 2\n");
    // Keyboard 1's "faster" (the fifth row): R is Keyboard 2's, refused; W taken.
    p.Press({F2, DOWN, DOWN, DOWN, DOWN, ENTER, KEY_R, ENTER, KEY_W, ESC, ESC});
    menu();
    ASSERT_EQ(p.atKeyWait.size(), 11u);
    EXPECT_NE(Row(p, 1, 1).find("KALVEN - CONTROLS"), std::string::npos) << Row(p, 1, 1);
    EXPECT_NE(Row(p, 7, 15).find("R is already the key of sink (pitch down) of Keyboard 2"), std::string::npos)
        << Row(p, 7, 15);
    EXPECT_NE(Row(p, 9, 15).find("W is the new key"), std::string::npos) << Row(p, 9, 15);
    EXPECT_NE(Row(p, 9, 11).find(" W "), std::string::npos) << Row(p, 9, 11);
    EXPECT_TRUE(p.atKeyWait[10] == p.atKeyWait[0]) << "the menu did not come back as it was";
    std::ifstream in(dir.File("kalven.cfg"));
    std::stringstream text;
    text << in.rdbuf();
    // The line already in the file stays, and the changed key is added without the keys still at
    // their defaults.
    EXPECT_EQ(text.str(), "scale = 2\nkeyboard1-thrust-up = W\n");
    EXPECT_EQ(CurrentKeyLayouts().key[0][THRUST_UP], KEY_W);
}

TEST_F(MenuKeys, EscWhileWaitingForTheKeyKeepsTheOldOne)
{
    // One Esc gives up the wait for a key, the next leaves the Controls screen and the last the
    // menu.
    p.Press({F2, ENTER, ESC, ESC, ESC});
    menu();
    EXPECT_TRUE(CurrentKeyLayouts() == CKeyLayouts{});
    std::ifstream in(dir.File("kalven.cfg"));
    EXPECT_FALSE(in.good()) << "nothing changed, nothing written";
}

}  // namespace
