// What comes in from the page: key events (to the flight's handler as set-1 bytes or into
// the key buffer of the menus), the gamepad; and the waits, which sleep so that the
// browser runs meanwhile.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/dom_keys.h"
#include "platform/keymap.h"
#include "platform/web/web_platform.h"

namespace {

constexpr int IDLE_SLEEP_MS = 10;  // the calibration's longest sleep between two looks at the keys
constexpr uint8_t ESC_MAKE = 0x01;
constexpr double KEEP_ALIVE_MS = 50;

// The first connected gamepad with two axes: axes -1..1 as 0..65535, button 0.
EM_JS(int, web_read_gamepad, (uint16_t* x, uint16_t* y, int* button), {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const p of pads) {
        if (!p || !p.connected || p.axes.length < 2)
            continue;
        const raw = v => Math.max(0, Math.min(65535, Math.round((v + 1) / 2 * 65535)));
        HEAPU16[x >> 1] = raw(p.axes[0]);
        HEAPU16[y >> 1] = raw(p.axes[1]);
        HEAP32[button >> 2] = p.buttons.length > 0 && p.buttons[0].pressed ? 1 : 0;
        return 1;
    }
    return 0;
});

// The wait for a key event (web_glue.js): sleeps at most ms; a key event ends it early, and
// so does a change of the pads' controls from pad (what was last read of them; -1: no pad).
EM_ASYNC_JS(void, web_wait_for_key, (int ms, int pad), { await KalvenWeb.waitForKey(ms, pad); });
EM_JS(void, web_key_came, (), { KalvenWeb.keyCame(); });

// A typed character is one code point; names such as "Enter" or "Dead" type nothing.
bool IsOneCharacter(const char* key)
{
    const auto lead = static_cast<unsigned char>(key[0]);
    const size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return n > 0 && strlen(key) == n;
}

// Keys the game never uses stay the page's and the browser's: Tab moves the focus, F5
// reloads, F11 and F12 are the page's (full screen, screenshot). The game has F1 and F2.
bool PageKey(int hid)
{
    constexpr int HID_F3 = HID_F1 + 2;
    return hid == HID_TAB || (hid >= HID_F3 && hid <= HID_F10) || hid == HID_F11 || hid == HID_F12;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user)
{
    auto* platform = static_cast<WebPlatform*>(user);
    const bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    const int hid = HidForDomCode(e->code);
    web_key_came();
    // The browser's own shortcuts (Ctrl+R, Ctrl+W, Alt+Left, Cmd+Q) stay the browser's;
    // a release still reaches the game, which may have seen the key pressed.
    if (PageKey(hid) || e->metaKey || e->altKey || (e->ctrlKey && IsOneCharacter(e->key)))
        return pressed ? EM_FALSE : platform->HandleKey(hid, false, false, "");
    const char* text = (pressed && IsOneCharacter(e->key)) ? e->key : "";
    return platform->HandleKey(hid, pressed, e->repeat, text);
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user)
{
    static_cast<WebPlatform*>(user)->ReleaseAll();
    return EM_FALSE;
}

}  // namespace

void WebListenToTouch(WebPlatform* platform);  // web_touch.cpp

void WebListenToKeys(WebPlatform* platform)
{
    WebListenToTouch(platform);
    // The game's keys come from its canvas only: with the focus anywhere else on the page
    // every key is the page's.
    const char* target = "#canvas";
    emscripten_set_keydown_callback(target, platform, EM_TRUE, platform ? OnKey : nullptr);
    emscripten_set_keyup_callback(target, platform, EM_TRUE, platform ? OnKey : nullptr);
    emscripten_set_blur_callback(target, platform, EM_TRUE, platform ? OnBlur : nullptr);
}

bool WebPlatform::HandleKey(int hid, bool pressed, bool repeat, const char* text)
{
    if (hid <= 0 || hid >= static_cast<int>(m_held.size()))
        return false;
    // A release of a key that was never seen pressed (held while the page got the focus)
    // reaches nobody.
    if (!pressed && !m_held[hid])
        return true;
    m_held[hid] = pressed;
    if (m_keyFn) {
        const KeyBytes k = KeyBytesFor(hid, pressed);
        for (int i = 0; i < k.count; ++i)
            m_keyFn(k.bytes[i]);
    } else if (!pressed) {
        m_keys.EndPress();
    } else {
        m_keys.Press(BufferedScanCode(hid), PressCharacter(hid));
        if (*text)
            m_keys.Text(text);
    }
    (void)repeat;  // a repeat is one more make code, as the typematic sends
    return true;
}

void WebPlatform::ReleaseAll()
{
    for (int hid = 0; hid < static_cast<int>(m_held.size()); ++hid)
        if (m_held[hid])
            HandleKey(hid, false, false, "");
}

int WebPlatform::WaitKey(bool character)
{
    // Name entry shows the cursor; the calibration's yes/no question does not.
    const PadUse use = !character ? PadUse::MENU : cursorStart <= cursorEnd ? PadUse::NAME : PadUse::ANSWER;
    TellInputMode(use);
    for (;;) {
        if (quitRequested)
            return character ? 13 : ESC_MAKE;
        PollPad(use);
        const int v = character ? m_keys.PopChar() : m_keys.PopScanCode();
        if (v >= 0)
            return v;
        Refresh(false);
        web_wait_for_key(MsToNextBlink(), m_padPresent ? m_padMask | PAD_PRESENT : -1);
        m_lastYield = emscripten_get_now();
    }
}

uint8_t WebPlatform::WaitScanCode()
{
    return static_cast<uint8_t>(WaitKey(false));
}

int WebPlatform::WaitChar()
{
    return WaitKey(true);
}

int WebPlatform::PollScanCode()
{
    PollPad(PadUse::PLAY);
    const int code = quitRequested ? ESC_MAKE : m_keys.PopScanCode();
    Refresh(false);
    return code;
}

void WebPlatform::SetKeyInterrupt(KeyByteFn fn)
{
    // The flight's handler never sees the menu's keys; the menus' buffer keeps what was
    // typed before the flight for after it (as the BIOS buffer does), the flight's keys
    // never reach it.
    m_keyFn = fn;
    TellInputMode(fn ? PadUse::PLAY : PadUse::MENU);
}

void WebPlatform::Sleep(int milliseconds)
{
    const double end = emscripten_get_now() + (milliseconds > 0 ? milliseconds : 0);
    for (;;) {
        const double left = end - emscripten_get_now();
        if (quitRequested || left <= 0)
            return;
        PollPad(PadUse::PLAY);
        Refresh(false);
        emscripten_sleep(left < IDLE_SLEEP_MS ? static_cast<unsigned>(left) + 1 : IDLE_SLEEP_MS);
    }
}

void WebPlatform::KeepAlive()
{
    // Long work between two waits (a landscape being made) lets the page show its
    // progress lines now and then.
    const double now = emscripten_get_now();
    if (now - m_lastYield < KEEP_ALIVE_MS)
        return;
    Refresh(true);
    emscripten_sleep(0);
    m_lastYield = emscripten_get_now();
}

bool WebPlatform::ReadJoystick(int stick, uint16_t& x, uint16_t& y, bool& button)
{
    if (stick != 0)
        return false;
    int pressed = 0;
    if (!web_read_gamepad(&x, &y, &pressed))
        return false;
    button = pressed != 0;
    return true;
}
