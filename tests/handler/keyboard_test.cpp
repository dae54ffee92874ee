/*
 * Checks the key table: a press byte marks its key as held and adds a stroke, the same byte plus
 * 0x80 marks it released, and HasPressed uses up one stroke per call. The fake platform keeps the
 * function that InstallInterrupt hands it, and the tests call that function with raw bytes.
 * bKeyPressed and bKeyHits are globals, so the InstallInterrupt in SetUp, which clears them, keeps
 * the tests apart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "handler/keyboard.h"
#include "platform/null_platform.h"
#include "tests/handler/fake_platform.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    CPlatform* saved = nullptr;
    handler_test::FakePlatform fake;

    void SetUp() override
    {
        saved = pPlatform;
        // Has to come before InstallInterrupt, which hands its function to the current platform.
        pPlatform = &fake;
        InstallInterrupt();
    }
    void TearDown() override
    {
        // Called while pPlatform still points at the fake, so the platform that got the function
        // is the one that gives it up.
        RemoveInterrupt();
        pPlatform = saved;
    }
    void Feed(const std::vector<uint8_t>& bytes)
    {
        for (uint8_t b : bytes)
            fake.keyFn(b);
    }
    void FeedTimes(uint8_t byte, int n)
    {
        for (int i = 0; i < n; ++i)
            fake.keyFn(byte);
    }
};

TEST_F(KeyboardTest, InstallHandsKeyInterruptToThePlatformAndRemoveTakesItBack)
{
    EXPECT_EQ(fake.keyFn, &KeyInterrupt);
    // TearDown removes it once more, so removing twice has to work.
    RemoveInterrupt();
    EXPECT_EQ(fake.keyFn, nullptr);
}

TEST_F(KeyboardTest, InstallStartsWithAllKeysReleasedAndNoHits)
{
    Feed({0x1E, 0x1E, 0x48, 0x7F});
    InstallInterrupt();
    for (int k = 0; k < 128; ++k) {
        EXPECT_EQ(bKeyPressed[k], 0) << k;
        EXPECT_EQ(bKeyHits[k], 0) << k;
    }
}

struct ByteCase {
    const char* what;
    std::vector<uint8_t> bytes;
    int key;
    int pressed;      // bKeyPressed[key] afterwards
    int hits;         // HasPressed(key) answers 1 this often, then 0
};

TEST_F(KeyboardTest, BytesSetHeldKeysAndCountStrokes)
{
    // Repeats count as strokes: one press and three repeats give 4. A prefix is handled like any
    // other byte, so 0xE0, which is 0x60 + 0x80, releases key 0x60 and adds no stroke.
    const ByteCase cases[] = {
        {"press and release", {0x1E, 0x9E}, 0x1E, 0, 1},
        {"held", {0x1E}, 0x1E, 1, 1},
        {"three repeats while held", {0x1E, 0x1E, 0x1E, 0x1E}, 0x1E, 1, 4},
        {"repeats then release", {0x1E, 0x1E, 0x1E, 0x1E, 0x9E}, 0x1E, 0, 4},
        {"break without make", {0x9E}, 0x1E, 0, 0},
        {"extended cursor up", {0xE0, 0x48}, 0x48, 1, 1},
        {"extended cursor up released", {0xE0, 0x48, 0xE0, 0xC8}, 0x48, 0, 1},
        {"prefix 0xE0 releases 0x60", {0x60, 0xE0}, 0x60, 0, 1},
        {"prefix 0xE1 releases 0x61", {0x61, 0xE1}, 0x61, 0, 1},
        {"prefix alone counts no stroke", {0xE0, 0xE1}, 0x60, 0, 0},
        {"Esc", {0x01, 0x81}, 0x01, 0, 1},
        {"highest code", {0x7F}, 0x7F, 1, 1},
        {"other keys do not count", {0x1F, 0x9F, 0x20}, 0x1E, 0, 0},
    };
    for (const ByteCase& c : cases) {
        InstallInterrupt();
        Feed(c.bytes);
        EXPECT_EQ(bKeyPressed[c.key], c.pressed) << c.what;
        for (int i = 0; i < c.hits; ++i)
            EXPECT_EQ(HasPressed(c.key), 1) << c.what << " hit " << i;
        EXPECT_EQ(HasPressed(c.key), 0) << c.what;
        EXPECT_EQ(HasPressed(c.key), 0) << c.what;
        EXPECT_EQ(bKeyPressed[c.key], c.pressed) << c.what << ": consuming leaves held keys";
    }
}

TEST_F(KeyboardTest, BreakWithoutMakeTouchesNoCount)
{
    Feed({0x9E, 0xC8, 0xFF});
    // Runs over all 256 entries, so a release counted under its own value, such as 0x9E, would be
    // found too.
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(bKeyHits[k], 0) << k;
}

TEST_F(KeyboardTest, CountWrapsAfter127AndReportsNothingUntilAboveZero)
{
    // The count is a signed byte: stroke 128 turns 127 into -128, another 128 strokes bring it
    // back to 0, and the next makes it 1. HasPressed takes a stroke only from a count above zero.
    FeedTimes(0x1E, 127);
    EXPECT_EQ(bKeyHits[0x1E], 127);
    FeedTimes(0x1E, 1);
    EXPECT_EQ(bKeyHits[0x1E], -128);
    EXPECT_EQ(HasPressed(0x1E), 0);
    EXPECT_EQ(bKeyHits[0x1E], -128) << "a negative count is not consumed";
    FeedTimes(0x1E, 128);
    EXPECT_EQ(bKeyHits[0x1E], 0);
    EXPECT_EQ(HasPressed(0x1E), 0);
    FeedTimes(0x1E, 1);
    EXPECT_EQ(HasPressed(0x1E), 1);
    EXPECT_EQ(HasPressed(0x1E), 0);
}

TEST_F(KeyboardTest, ClearHitsForgetsStrokesButNotHeldKeys)
{
    // Leaves the count at -128. If ClearHits skipped negative counts, the single stroke fed later
    // would make it -127 and HasPressed would still answer 0.
    FeedTimes(0x1E, 128);
    Feed({0x30, 0x30});
    ClearHits();
    EXPECT_EQ(HasPressed(0x1E), 0);
    EXPECT_EQ(HasPressed(0x30), 0);
    EXPECT_EQ(bKeyPressed[0x1E], 1);
    EXPECT_EQ(bKeyPressed[0x30], 1);
    Feed({0x1E});
    EXPECT_EQ(HasPressed(0x1E), 1);
}

TEST_F(KeyboardTest, HasPressedOutsideTheTableFindsNothing)
{
    for (int k = 0; k < 128; ++k)
        fake.keyFn(static_cast<uint8_t>(k));
    // 256 would become key 0 if it were cut to a byte. Each real key has one stroke waiting, and
    // the loop below checks that none was used up.
    for (long k : {-1L, 128L, 200L, 255L, 256L, 100000L, LONG_MIN, LONG_MAX})
        EXPECT_EQ(HasPressed(k), 0) << k;
    for (int k = 0; k < 128; ++k)
        EXPECT_EQ(bKeyHits[k], 1) << k;
}

TEST(KeyboardNoPlatform, InstallAndRemoveWorkWithoutAPlatform)
{
    CPlatform* saved = pPlatform;
    pPlatform = &nullPlatform;
    // Leaves a held key and a stroke behind, so the zeros below show that InstallInterrupt clears
    // the table on the null platform too.
    KeyInterrupt(0x1E);
    InstallInterrupt();
    EXPECT_EQ(bKeyPressed[0x1E], 0);
    EXPECT_EQ(HasPressed(0x1E), 0);
    RemoveInterrupt();
    pPlatform = saved;
}

}  // namespace
