#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keymap.h"
#include "platform/pad_keys.h"

namespace {

PadState Held(std::initializer_list<PadControl> controls)
{
    PadState s{};
    for (PadControl c : controls)
        s[c] = true;
    return s;
}

// A name field as the name entry keeps it: typed characters fill it up to its length,
// backspace takes one back, the cursor stands after the last one.
struct NameField {
    static constexpr int X = 34;
    size_t length = 0;
    std::string name;
    bool ended = false;
    CPadKeys pad;

    // Presses one control and lets it go, the game taking each typed character.
    void Tap(PadControl c)
    {
        for (const PadState& s : {Held({c}), PadState{}}) {
            std::vector<PadKey> keys;
            const char before = name.empty() ? ' ' : name.back();
            pad.Update(s, PadUse::NAME, X + static_cast<int>(name.size()), before, keys);
            for (const PadKey& k : keys) {
                if (!k.pressed)
                    continue;
                if (k.hid == HID_RETURN)
                    ended = true;
                else if (k.hid == HID_BACKSPACE && !name.empty())
                    name.pop_back();
                else if (k.text && name.size() < length)
                    name += k.text;
            }
        }
    }
};

TEST(PadKeys, NameIsPickedLetterByLetter)
{
    NameField f;
    f.length = 15;
    for (PadControl c : {PAD_UP, PAD_UP, PAD_UP, PAD_RIGHT, PAD_DOWN, PAD_DOWN, PAD_DOWN, PAD_RIGHT, PAD_UP})
        f.Tap(c);
    EXPECT_EQ(f.name, "C9A");  // up from A to C; down from A wraps round past the space to 9
    f.Tap(PAD_LEFT);
    EXPECT_EQ(f.name, "C9");
    f.Tap(PAD_UP);             // after a take-back a new letter begins
    EXPECT_EQ(f.name, "C9A");
    EXPECT_FALSE(f.ended);
    f.Tap(PAD_A);
    EXPECT_TRUE(f.ended);
}

TEST(PadKeys, FullNameKeepsItsLettersWhenMorePicked)
{
    NameField f;
    f.length = 2;
    for (PadControl c : {PAD_UP, PAD_RIGHT, PAD_UP, PAD_UP, PAD_RIGHT, PAD_UP, PAD_UP, PAD_DOWN})
        f.Tap(c);
    EXPECT_EQ(f.name, "AB");  // the third letter finds no room and replaces nothing
}

struct PressCase {
    PadUse use;
    PadControl control;
    std::vector<PadKey> press;  // the events of the press (its release follows below)
    bool released;              // a held key, let go with the control
};

TEST(PadKeys, ControlsBecomeTheKeysOfWhatTheGameWaitsFor)
{
    const int E = HID_A + ('E' - 'A');
    const std::vector<PressCase> cases = {
        {PadUse::MENU, PAD_UP, {{HID_UP, true, 0}}, true},
        {PadUse::MENU, PAD_RIGHT, {{HID_RIGHT, true, 0}}, true},
        {PadUse::MENU, PAD_A, {{HID_RETURN, true, 0}}, true},
        {PadUse::MENU, PAD_B, {{HID_ESCAPE, true, 0}}, true},
        {PadUse::MENU, PAD_X, {{E, true, 0}}, true},
        {PadUse::PLAY, PAD_B, {{HID_ESCAPE, true, 0}}, true},
        {PadUse::PLAY, PAD_A, {}, false},     // the joystick's button
        {PadUse::PLAY, PAD_LEFT, {}, false},  // the joystick's stick
        {PadUse::ANSWER, PAD_A, {{HID_A + ('Y' - 'A'), true, 'Y'}, {HID_A + ('Y' - 'A'), false, 0}}, false},
        {PadUse::ANSWER, PAD_B, {{HID_A + ('N' - 'A'), true, 'N'}, {HID_A + ('N' - 'A'), false, 0}}, false},
        {PadUse::ANSWER, PAD_UP, {}, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "use " << static_cast<int>(c.use) << ", control " << c.control);
        CPadKeys pad;
        std::vector<PadKey> keys;
        pad.Update(Held({c.control}), c.use, 0, 0, keys);
        EXPECT_EQ(keys, c.press);
        keys.clear();
        pad.Update(PadState{}, c.use, 0, 0, keys);
        const std::vector<PadKey> release =
            c.released ? std::vector<PadKey>{{c.press[0].hid, false, 0}} : std::vector<PadKey>{};
        EXPECT_EQ(keys, release);
    }
}

TEST(PadKeys, HeldKeyIsLetGoWhereverTheGameHasGoneMeanwhile)
{
    // A pressed in the menu starts a flight; let go in it (or pulled out: no pad holds
    // it any more), Enter is released, not pressed again.
    CPadKeys pad;
    std::vector<PadKey> keys;
    pad.Update(Held({PAD_A, PAD_DOWN}), PadUse::MENU, 0, 0, keys);
    keys.clear();
    pad.Update(Held({PAD_DOWN}), PadUse::PLAY, 0, 0, keys);
    EXPECT_EQ(keys, (std::vector<PadKey>{{HID_RETURN, false, 0}}));
    keys.clear();
    pad.Update(PadState{}, PadUse::NAME, 40, 'A', keys);
    EXPECT_EQ(keys, (std::vector<PadKey>{{HID_DOWN, false, 0}}));
}

}  // namespace
