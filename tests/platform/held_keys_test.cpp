/*
 * Checks which key events CHeldKeys lets through to a screen: Accept() answers for one event at a
 * time, and BeginScreen() holds over the keys that are down at that moment. Repeats of a held-over
 * key are refused until its release, while presses and releases pass. The object remembers what is
 * down between calls, so it has to be fed the events from before a screen as well as those on it.
 */
#include <gtest/gtest.h>

#include "platform/held_keys.h"

namespace {

constexpr int ESC = 41, ENTER = 40, KEY_A = 4;  // key numbers as the window gives them

struct Event {
    int key;
    bool pressed, repeat;
};
constexpr Event Press(int k) { return {k, true, false}; }
constexpr Event Repeat(int k) { return {k, true, true}; }
constexpr Event Release(int k) { return {k, false, false}; }

TEST(HeldKeys, KeyHeldWhenAScreenBeginsDoesNotRepeatIntoIt)
{
    CHeldKeys held;
    EXPECT_TRUE(held.Accept(ESC, true, false));  // Esc ends the flight...
    held.BeginScreen();                          // ...the hall of fame begins
    EXPECT_FALSE(held.Accept(ESC, true, true));
    EXPECT_FALSE(held.Accept(ESC, true, true));
    EXPECT_TRUE(held.Accept(ESC, false, false));
    EXPECT_TRUE(held.Accept(ESC, true, false));  // struck again: a press of this screen
    EXPECT_TRUE(held.Accept(ESC, true, true));
}

TEST(HeldKeys, EventsOnTheScreenItselfAllPass)
{
    const struct Case {
        const char* what;
        std::initializer_list<Event> before, after;
    } cases[] = {
        {"repeats of a key pressed on the screen", {}, {Press(KEY_A), Repeat(KEY_A), Repeat(KEY_A)}},
        {"a key released before the screen", {Press(ESC), Release(ESC)}, {Press(ESC), Repeat(ESC)}},
        {"a held key's release, then its press", {Press(ENTER)}, {Release(ENTER), Press(ENTER), Repeat(ENTER)}},
        {"other keys beside a held one", {Press(ESC)}, {Press(KEY_A), Repeat(KEY_A), Release(KEY_A)}},
        {"a repeat of a key never seen down", {}, {Repeat(KEY_A)}},
        {"key numbers out of range", {Press(-1), Press(9999)}, {Repeat(-1), Repeat(9999)}},
    };
    for (const Case& c : cases) {
        CHeldKeys held;
        // The answers are not checked here: these events only settle which keys are down when the
        // screen begins.
        for (const Event& e : c.before)
            held.Accept(e.key, e.pressed, e.repeat);
        held.BeginScreen();
        for (const Event& e : c.after)
            EXPECT_TRUE(held.Accept(e.key, e.pressed, e.repeat)) << c.what;
    }
}

TEST(HeldKeys, EachScreenHoldsOverWhatIsDownAtItsBeginning)
{
    CHeldKeys held;
    held.BeginScreen();
    held.Accept(ENTER, true, false);  // pressed on the first screen: repeats there
    EXPECT_TRUE(held.Accept(ENTER, true, true));
    // ENTER has not been released since its press, so this call holds it over; the first one found
    // nothing down.
    held.BeginScreen();               // the next screen: no longer
    EXPECT_FALSE(held.Accept(ENTER, true, true));
}

}  // namespace
