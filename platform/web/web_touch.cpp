// The page's touch controls (page/touch.js) reach the game here: a control is a key held
// while touched, taken exactly as the keyboard's, and the system's on-screen keyboard
// types characters into the name entry. The page learns what the game waits for, to show
// the controls that fit.
#include <emscripten.h>

#include "platform/keymap.h"
#include "platform/web/web_platform.h"

namespace {

WebPlatform* touchPlatform = nullptr;

// 0 a flight (or a wait with the flight's controls), 1 a menu, 2 the name entry, 3 a
// yes/no question: the values of PadUse.
EM_JS(void, web_input_mode, (int mode), {
    if (Module['onInputMode'])
        Module['onInputMode'](['flight', 'menu', 'name', 'answer'][mode]);
});

}  // namespace

void WebListenToTouch(WebPlatform* platform)
{
    touchPlatform = platform;
}

void WebPlatform::TellInputMode(PadUse use)
{
    if (use == m_inputMode)
        return;
    m_inputMode = use;
    web_input_mode(static_cast<int>(use));
}

void WebPlatform::HandleText(const char* text)
{
    if (!m_keyFn)
        m_keys.Text(text);
}

extern "C" {

// A touch control pressed (1) or let go (0): the key of usage id hid. A letter types its
// character as the keyboard's unshifted key does (the yes/no questions read characters).
EMSCRIPTEN_KEEPALIVE void kalven_touch_key(int hid, int pressed)
{
    if (!touchPlatform)
        return;
    const bool letter = pressed && hid >= HID_A && hid <= HID_Z;
    const char typed[2] = {letter ? static_cast<char>('a' + (hid - HID_A)) : '\0', '\0'};
    touchPlatform->HandleKey(hid, pressed != 0, false, typed);
}

// A character typed on the system's keyboard (printable ASCII; others are dropped).
EMSCRIPTEN_KEEPALIVE void kalven_touch_text(int ch)
{
    if (touchPlatform && ch >= 32 && ch < 127) {
        const char text[2] = {static_cast<char>(ch), '\0'};
        touchPlatform->HandleText(text);
    }
}
}
