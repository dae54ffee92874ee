// The gamepads as keys (platform/pad_keys.h): looked at whenever the game waits or shows
// a frame (a wait for a key sleeps until they change: web_glue.js); their key events take
// the keyboard's path.
#include <emscripten.h>

#include "platform/web/web_platform.h"

namespace {

// The controls held on any connected pad, one bit per PadControl, and bit 30 while a pad
// is connected (web_glue.js). A control held hides the page's touch controls.
EM_JS(int, web_pad_controls, (int held), {
    const read = KalvenWeb.padControls(held);
    if ((read & ~KalvenWeb.PAD_PRESENT) && Module['onPadUsed'])
        Module['onPadUsed']();
    return read;
});

}  // namespace

void WebPlatform::PollPad(PadUse use)
{
    const int read = web_pad_controls(m_padMask);
    m_padPresent = (read & PAD_PRESENT) != 0;
    m_padMask = read & ~PAD_PRESENT;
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
