/*
 * Checks how a keyboard handler turns held keys into heading, pitch and thrust for two sets of
 * keys. InstallInterrupt clears the key table, KeyInterrupt feeds it press and release bytes, and
 * GetControl looks up the handler's own key codes in it. The handlers share that one table, so the
 * steering tests call InstallInterrupt before feeding bytes; otherwise keys held in an earlier
 * test or case would still count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "handler/kbdhandler.h"
#include "handler/keyboard.h"
#include "platform/null_platform.h"
#include "tests/handler/fake_platform.h"
#include "platform/platform.h"

namespace {

using Kbd = handler_test::TestHandler<CKbdHandler>;

// The key tables are driven directly here: no platform takes the key interrupt.
class KbdHandler : public ::testing::Test {
protected:
    CPlatform* saved = nullptr;
    void SetUp() override
    {
        saved = pPlatform;
        pPlatform = &nullPlatform;
    }
    void TearDown() override { pPlatform = saved; }
};

struct KeySetCase {
    int unit;
    int pitchUp, pitchDown, thrustUp, thrustDown, left, right;
};

TEST_F(KbdHandler, UnitZeroGetsKeyboardOneKeysAnyOtherUnitKeyboardTwo)
{
    // Units 7 and -1 show that the choice is zero or not zero, with no range check on the unit.
    const KeySetCase cases[] = {
        {0, 0x50, 0x48, 0x35, 0x34, 0x4B, 0x4D},
        {1, 0x21, 0x13, 0x2D, 0x2C, 0x20, 0x22},
        {7, 0x21, 0x13, 0x2D, 0x2C, 0x20, 0x22},
        {-1, 0x21, 0x13, 0x2D, 0x2C, 0x20, 0x22},
    };
    CHandler other;
    for (const KeySetCase& c : cases) {
        Kbd h("  Keyboard", c.unit, &other);
        EXPECT_EQ(h.m_nPitchUpKey, c.pitchUp) << c.unit;
        EXPECT_EQ(h.m_nPitchDownKey, c.pitchDown) << c.unit;
        EXPECT_EQ(h.m_nThrustUpKey, c.thrustUp) << c.unit;
        EXPECT_EQ(h.m_nThrustDownKey, c.thrustDown) << c.unit;
        EXPECT_EQ(h.m_nHeadingLeftKey, c.left) << c.unit;
        EXPECT_EQ(h.m_nHeadingRightKey, c.right) << c.unit;
        EXPECT_EQ(h.m_pLink, &other);
        EXPECT_EQ(h.m_bIsInstalled, 0);
        EXPECT_EQ(h.m_bIsUsed, 0);
        EXPECT_STREQ(h.m_sName, "  Keyboard");
    }
}

TEST_F(KbdHandler, NameIsTheHandlersOwnCopy)
{
    char name[] = "  Keyboard 1";
    Kbd h(name, 0, nullptr);
    // Changing the caller's buffer after construction would show through if the handler had kept
    // the pointer.
    name[2] = 'X';
    EXPECT_STREQ(h.m_sName, "  Keyboard 1");
}

struct ControlCase {
    const char* what;
    int unit;
    std::vector<uint8_t> bytes;  // fed to the keyboard interrupt
    float heading, pitch, thrust;
};

TEST_F(KbdHandler, HeldKeysGiveControlValues)
{
    // A release is the press code plus 0x80, so 0xCB lets go of 0x4B. The 0xE0 prefix of an
    // extended key does not disturb the code after it. Opposing keys do not cancel out: one of the
    // pair has priority.
    const ControlCase cases[] = {
        {"nothing held", 0, {}, 0, 0, 0},
        {"nothing held", 1, {}, 0, 0, 0},
        {"left", 0, {0x4B}, -1, 0, 0},
        {"right", 0, {0x4D}, 1, 0, 0},
        {"left and right: left wins", 0, {0x4D, 0x4B}, -1, 0, 0},
        {"extended cursor left", 0, {0xE0, 0x4B}, -1, 0, 0},
        {"cursor down pitches up", 0, {0x50}, 0, 1, 0},
        {"cursor up pitches down", 0, {0x48}, 0, -1, 0},
        {"both pitch keys: up wins", 0, {0x48, 0x50}, 0, 1, 0},
        {"slash", 0, {0x35}, 0, 0, 1},
        {"full stop", 0, {0x34}, 0, 0, -1},
        {"both thrust keys: up wins", 0, {0x34, 0x35}, 0, 0, 1},
        {"released key counts no more", 0, {0x4B, 0xCB}, 0, 0, 0},
        {"all three at once", 0, {0x4D, 0x48, 0x34}, 1, -1, -1},
        {"D", 1, {0x20}, -1, 0, 0},
        {"G", 1, {0x22}, 1, 0, 0},
        {"D and G: D wins", 1, {0x22, 0x20}, -1, 0, 0},
        {"F", 1, {0x21}, 0, 1, 0},
        {"R", 1, {0x13}, 0, -1, 0},
        {"F and R: F wins", 1, {0x13, 0x21}, 0, 1, 0},
        {"X", 1, {0x2D}, 0, 0, 1},
        {"Z", 1, {0x2C}, 0, 0, -1},
        {"X and Z: X wins", 1, {0x2C, 0x2D}, 0, 0, 1},
        {"Keyboard 2's F leaves Keyboard 1 alone", 0, {0x21}, 0, 0, 0},
        {"Keyboard 1's keys leave Keyboard 2 alone", 1, {0x4B, 0x50, 0x35}, 0, 0, 0},
    };
    Kbd kbd1("  Keyboard 1", 0, nullptr);
    Kbd kbd2("  Keyboard 2", 1, nullptr);
    for (const ControlCase& c : cases) {
        // Releases the keys of the case before. Without it the 0x4B of "left" would stay down, and
        // since left wins, "right" would give -1.
        InstallInterrupt();
        for (uint8_t b : c.bytes)
            KeyInterrupt(b);
        // 9 is no control value, so an output left unwritten is noticed.
        float heading = 9, pitch = 9, thrust = 9;
        (c.unit == 0 ? kbd1 : kbd2).GetControl(heading, pitch, thrust);
        EXPECT_EQ(heading, c.heading) << c.what;
        EXPECT_EQ(pitch, c.pitch) << c.what;
        EXPECT_EQ(thrust, c.thrust) << c.what;
    }
}

TEST_F(KbdHandler, BothPlayersOnOneKeyboardSteerApart)
{
    Kbd kbd1("  Keyboard 1", 0, nullptr);
    Kbd kbd2("  Keyboard 2", 1, nullptr);
    // Both handlers read this table, but each looks up its own codes: 0x4B turns the first one
    // left and 0x21 pitches the second one up.
    InstallInterrupt();
    KeyInterrupt(0x4B);  // cursor left
    KeyInterrupt(0x21);  // F
    float h1, p1, t1, h2, p2, t2;
    kbd1.GetControl(h1, p1, t1);
    kbd2.GetControl(h2, p2, t2);
    EXPECT_EQ(h1, -1);
    EXPECT_EQ(p1, 0);
    EXPECT_EQ(h2, 0);
    EXPECT_EQ(p2, 1);
}

TEST_F(KbdHandler, KeyCodesOutsideTheTableAreNeverHeld)
{
    Kbd h("  Keyboard 1", 0, nullptr);
    // The table answers for codes 0 to 127, so these lie above it, below it and just past its end.
    h.m_nPitchUpKey = 300;
    h.m_nHeadingLeftKey = -5;
    h.m_nThrustUpKey = 128;
    InstallInterrupt();
    // With every real key down, up, left and thrust up would win their pairs. The opposite values
    // below therefore show that the three outside codes count as not held.
    for (int k = 0; k < 128; ++k)
        KeyInterrupt(static_cast<uint8_t>(k));
    float heading, pitch, thrust;
    h.GetControl(heading, pitch, thrust);
    EXPECT_EQ(heading, 1);   // right still held
    EXPECT_EQ(pitch, -1);    // down still held
    EXPECT_EQ(thrust, -1);
}

TEST_F(KbdHandler, InstallNeedsNoSetUp)
{
    Kbd h("  Keyboard 1", 0, nullptr);
    // GetControl works without Install, as the tests above show, so calling it once or twice
    // leaves the installed flag at 0.
    h.Install();
    h.Install();
    EXPECT_EQ(h.m_bIsInstalled, 0);
}

}  // namespace
