// The gamepads as keys (platform/pad_keys.h): looked at whenever the game waits or shows
// a frame; their key events take the keyboard's path.
#include <emscripten.h>

#include "platform/web/web_platform.h"

namespace {

// The controls held on any connected pad, one bit per PadControl. The d-pad and Back and
// Start are read on pads of the standard layout; a stick direction counts beyond half its
// travel and, once held, until it is back within 30 %. Bit 30: a pad is connected.
EM_JS(int, web_pad_controls, (int held), {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    const PRESENT = 1 << 30;
    let mask = 0;
    for (const p of pads) {
        if (!p || !p.connected)
            continue;
        const standard = p.mapping === 'standard';
        const button = i => (i < 12 || standard) && p.buttons.length > i && p.buttons[i].pressed;
        const stick = (bit, axis, sign) => p.axes.length > axis &&
            sign * p.axes[axis] > ((held >> bit) & 1 ? 0.3 : 0.5);
        const on = [button(12) || stick(0, 1, -1), button(13) || stick(1, 1, 1),
                    button(14) || stick(2, 0, -1), button(15) || stick(3, 0, 1),
                    button(0), button(1), button(2), button(3), button(8), button(9)];
        on.forEach((v, bit) => { if (v) mask |= 1 << bit; });
    }
    if (mask !== 0 && Module['onPadUsed'])
        Module['onPadUsed']();
    return mask | (pads.some(p => p && p.connected) ? PRESENT : 0);
});

}  // namespace

void WebPlatform::PollPad(PadUse use)
{
    constexpr int PRESENT = 1 << 30;
    const int read = web_pad_controls(m_padMask);
    m_padPresent = (read & PRESENT) != 0;
    m_padMask = read & ~PRESENT;
    PadState state{};
    for (int i = 0; i < PAD_CONTROLS; ++i)
        state[i] = ((m_padMask >> i) & 1) != 0;
    if (m_keyFn)
        use = PadUse::PLAY;
    const bool onScreen = cursorX > 0 && cursorX <= TEXT_COLS && cursorY >= 0 && cursorY < TEXT_ROWS;
    const char before = onScreen ? static_cast<char>(text[cursorY * TEXT_COLS + cursorX - 1].ch) : '\0';
    m_padKeys.clear();
    m_pad.Update(state, use, cursorX, before, m_padKeys);
    for (const PadKey& k : m_padKeys) {
        const char typed[2] = {k.text, '\0'};
        HandleKey(k.hid, k.pressed, false, typed);
    }
}
