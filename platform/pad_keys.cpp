#include "platform/pad_keys.h"

#include <cstring>

#include "platform/keymap.h"

namespace {
// The letters a name is picked from, in the order up steps through them.
constexpr char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
constexpr int LETTER_COUNT = sizeof LETTERS - 1;

int HidForChar(char ch)
{
    if (ch >= 'A' && ch <= 'Z')
        return HID_A + (ch - 'A');
    if (ch >= '1' && ch <= '9')
        return HID_1 + (ch - '1');
    if (ch == '0')
        return HID_0;
    return HID_SPACE;
}

// The letter after (step 1) or before (step -1) ch; from anything else, the first.
char Step(char ch, int step)
{
    const char* at = ch ? std::strchr(LETTERS, ch) : nullptr;
    if (!at)
        return LETTERS[0];
    return LETTERS[(at - LETTERS + step + LETTER_COUNT) % LETTER_COUNT];
}

// The key a control holds down in the menus and the flight, 0 for none.
int HeldKeyFor(PadControl c, PadUse use)
{
    if (use == PadUse::PLAY)
        return c == PAD_B || c == PAD_BACK || c == PAD_START ? HID_ESCAPE : 0;
    switch (c) {
    case PAD_UP: return HID_UP;
    case PAD_DOWN: return HID_DOWN;
    case PAD_LEFT: return HID_LEFT;
    case PAD_RIGHT: return HID_RIGHT;
    case PAD_A: case PAD_START: return HID_RETURN;
    case PAD_B: case PAD_BACK: return HID_ESCAPE;
    case PAD_X: return HID_A + ('E' - 'A');
    case PAD_Y: return HID_A + ('H' - 'A');
    default: return 0;
    }
}
}  // namespace

void CPadKeys::Update(const PadState& state, PadUse use, int cursorX, char beforeCursor, std::vector<PadKey>& out)
{
    for (int i = 0; i < PAD_CONTROLS; ++i) {
        const auto c = static_cast<PadControl>(i);
        if (state[i] && !m_state[i]) {
            Press(c, use, cursorX, beforeCursor, out);
        } else if (!state[i] && m_state[i] && m_heldKey[i]) {
            out.push_back({m_heldKey[i], false, 0});
            m_heldKey[i] = 0;
        }
    }
    m_state = state;
    if (use != PadUse::NAME)
        m_pickedAt = -1;
}

void CPadKeys::Press(PadControl c, PadUse use, int cursorX, char beforeCursor, std::vector<PadKey>& out)
{
    if (use == PadUse::ANSWER) {
        if (c >= PAD_A)
            Type(c == PAD_A ? 'Y' : 'N', out);
        return;
    }
    if (use == PadUse::NAME) {
        switch (c) {
        case PAD_UP:
        case PAD_DOWN:
            // The letter picked here last is the one left of the cursor: it is replaced.
            // A name already full takes no letter, its cursor stays: a new pick begins.
            if (m_pickedAt >= 0 && m_pickedAt == cursorX - 1) {
                Type('\b', out);
                Type(Step(beforeCursor, c == PAD_UP ? 1 : -1), out);
            } else {
                Type(LETTERS[0], out);
                m_pickedAt = cursorX;
            }
            return;
        case PAD_RIGHT:
            m_pickedAt = -1;
            return;
        case PAD_LEFT:
        case PAD_B:
            m_pickedAt = -1;
            Type('\b', out);
            return;
        case PAD_A:
        case PAD_START:
            Type('\r', out);
            return;
        default:
            return;
        }
    }
    const int hid = HeldKeyFor(c, use);
    if (hid) {
        out.push_back({hid, true, 0});
        m_heldKey[c] = hid;
    }
}

void CPadKeys::Type(char ch, std::vector<PadKey>& out)
{
    const int hid = ch == '\b' ? HID_BACKSPACE : ch == '\r' ? HID_RETURN : HidForChar(ch);
    const bool own = ch == '\b' || ch == '\r';  // keys that type their character themselves
    out.push_back({hid, true, own ? '\0' : ch});
    out.push_back({hid, false, 0});
}
