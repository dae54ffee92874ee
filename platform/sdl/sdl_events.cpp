// What comes in from SDL: window events, keys (to the flight's handler as set-1 bytes or
// into the key buffer of the menus), the joystick; and the waits built on them.
#include <SDL.h>

#include <algorithm>

#include "platform/dead_zone.h"
#include "platform/keymap.h"
#include "platform/sdl/sdl_platform.h"

namespace {
constexpr uint32_t IDLE_WAIT_MS = 10;  // longest sleep between two looks at the screen
constexpr uint8_t ESC_MAKE = 0x01;
}  // namespace

void SdlPlatform::PumpEvents()
{
    if (!m_sdlStarted)
        return;
    PollVirtualJoystick();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
                RequestQuit();
            else if (ev.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                ReadRefreshRate();
            m_windowDirty = true;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(ev.key.keysym.scancode, ev.type == SDL_KEYDOWN, ev.key.repeat != 0,
                      (ev.key.keysym.mod & KMOD_ALT) != 0);
            break;
        case SDL_TEXTINPUT:
            if (!m_keyFn)
                m_keys.Text(ev.text.text);
            break;
        case SDL_JOYDEVICEADDED:
            if (m_joystickId < 0)
                OpenJoystick(ev.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            if (ev.jdevice.which == m_joystickId) {
                CloseJoystick();
                if (SDL_NumJoysticks() > 0)
                    OpenJoystick(0);
            }
            break;
        default:
            break;
        }
    }
}

void SdlPlatform::HandleKey(int scancode, bool pressed, bool repeat, bool alt)
{
    if (scancode < 0 || scancode >= static_cast<int>(m_consumed.size()))
        return;
    // A flight's handler gets every repeat, as the typematic sends them; a menu screen not
    // those of a key held since before it began.
    if (!m_held.Accept(scancode, pressed, repeat) && !m_keyFn) {
        if (pressed)
            m_keys.DropPress();  // and the text its repeat types
        return;
    }
    // The window's own keys: their press, repeats and release reach nobody.
    if (m_consumed[scancode]) {
        if (!pressed)
            m_consumed[scancode] = false;
        return;
    }
    if (pressed && !repeat && ((scancode == HID_RETURN && alt) || scancode == HID_F11 || scancode == HID_F12)) {
        m_consumed[scancode] = true;
        if (scancode == HID_F12)
            Screenshot();
        else
            ToggleFullscreen();
        return;
    }
    if (m_keyFn) {
        const KeyBytes k = KeyBytesFor(scancode, pressed);
        for (int i = 0; i < k.count; ++i)
            DeliverKeyByte(k.bytes[i]);
        return;
    }
    if (!pressed) {
        m_keys.EndPress();
        return;
    }
    m_keys.Press(BufferedScanCode(scancode), PressCharacter(scancode));
}

void SdlPlatform::DeliverKeyByte(uint8_t byte)
{
    // Keys seen outside ShowPage count for the next one, as a replay delivers them.
    m_recorder.KeyByte(m_inShowPage ? m_frames : m_frames + 1, byte);
    m_keyFn(byte);
}

void SdlPlatform::RequestQuit()
{
    if (quitRequested)
        return;
    quitRequested = true;
    m_recorder.Quit(m_calls);
}

void SdlPlatform::Idle(uint32_t maxMilliseconds)
{
    Refresh(false);
    m_recorder.Flush();
    if (m_sdlStarted)
        SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min(maxMilliseconds, IDLE_WAIT_MS)));
}

int SdlPlatform::WaitKey(bool character, int onQuit)
{
    for (;;) {
        PumpEvents();
        if (quitRequested || !m_sdlStarted)
            return onQuit;
        const int v = character ? m_keys.PopChar() : m_keys.PopScanCode();
        if (v >= 0)
            return v;
        Idle(IDLE_WAIT_MS);
    }
}

uint8_t SdlPlatform::WaitScanCode()
{
    ++m_calls;
    const int code = WaitKey(false, ESC_MAKE);
    m_recorder.ScanCode(code);
    return static_cast<uint8_t>(code);
}

int SdlPlatform::WaitChar()
{
    ++m_calls;
    const int ch = WaitKey(true, 13);
    m_recorder.Char(ch);
    return ch;
}

int SdlPlatform::PollScanCode()
{
    ++m_calls;
    PumpEvents();
    const int code = (quitRequested || !m_sdlStarted) ? ESC_MAKE : m_keys.PopScanCode();
    Refresh(false);
    m_recorder.Poll(code);
    return code;
}

void SdlPlatform::SetKeyInterrupt(KeyByteFn fn)
{
    ++m_calls;
    // Keys still pending belong to what was on until now: to the flight's handler being
    // removed, or to the menus' buffer, which keeps them while a flight's handler is in
    // (as the BIOS buffer does): keys typed while the landscape is made reach the menu or
    // the name entry after the flight. The flight's keys never reach the buffer.
    PumpEvents();
    m_held.BeginScreen();
    m_keyFn = fn;
    m_quitEscSent = false;
}

void SdlPlatform::Sleep(int milliseconds)
{
    ++m_calls;
    if (!m_sdlStarted)
        return;
    const uint64_t end = SDL_GetTicks64() + static_cast<uint64_t>(std::max(milliseconds, 0));
    for (;;) {
        PumpEvents();
        const uint64_t now = SDL_GetTicks64();
        if (quitRequested || now >= end)
            return;
        Idle(static_cast<uint32_t>(end - now));
    }
}

void SdlPlatform::ShowFatalError(const char* message)
{
    (void)message;  // already on the text screen
    if (!m_renderer)
        return;
    // Whatever was showing, the text screen with the message stays until a key or a close.
    m_keyFn = nullptr;
    m_graphics = false;
    m_windowDirty = true;
    Teletype(cursorX != 0 ? "\nPress any key" : "Press any key");
    PumpEvents();
    m_keys.Clear();
    WaitKey(false, ESC_MAKE);
}

void SdlPlatform::BeginScreen()
{
    PumpEvents();  // the keys down now, as far as the window has told
    m_held.BeginScreen();
}

void SdlPlatform::KeepAlive()
{
    ++m_calls;
    PumpEvents();
    Refresh(false);
}

void SdlPlatform::OpenJoystick(int deviceIndex)
{
    if (SDL_IsGameController(deviceIndex)) {
        if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
            m_joystickId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            m_joystickIsController = true;
        }
    } else if (SDL_Joystick* j = SDL_JoystickOpen(deviceIndex)) {
        m_joystickId = SDL_JoystickInstanceID(j);
        m_joystickIsController = false;
    }
}

void SdlPlatform::CloseJoystick()
{
    if (m_joystickId < 0)
        return;
    if (m_joystickIsController) {
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(m_joystickId))
            SDL_GameControllerClose(c);
    } else if (SDL_Joystick* j = SDL_JoystickFromInstanceID(m_joystickId)) {
        SDL_JoystickClose(j);
    }
    m_joystickId = -1;
}

bool SdlPlatform::ReadJoystick(int stick, uint16_t& x, uint16_t& y, bool& button)
{
    ++m_calls;
    // Axes run -32768..32767; the game's raw readings 0..65535.
    const auto raw = [this](Sint16 v) { return static_cast<uint16_t>(ApplyDeadZone(v, m_deadZone) + 32768); };
    bool ok = false;
    if (stick == 0 && m_joystickId >= 0) {
        if (m_joystickIsController) {
            if (SDL_GameController* c = SDL_GameControllerFromInstanceID(m_joystickId)) {
                x = raw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
                y = raw(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
                button = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A) != 0;
                ok = true;
            }
        } else if (SDL_Joystick* j = SDL_JoystickFromInstanceID(m_joystickId)) {
            x = raw(SDL_JoystickGetAxis(j, 0));
            y = raw(SDL_JoystickGetAxis(j, 1));
            button = SDL_JoystickGetButton(j, 0) != 0;
            ok = true;
        }
    }
    m_recorder.Joystick(ok, ok ? x : 0, ok ? y : 0, ok && button);
    return ok;
}
