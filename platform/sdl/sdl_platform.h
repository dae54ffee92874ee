// The real machine: an SDL2 window showing the flight pages or the text screen,
// the keyboard as set-1 scan codes, a monotonic clock, SDL's joystick 0.
// Only the sdl_*.cpp files see SDL itself; this header names its types only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/held_keys.h"
#include "platform/key_buffer.h"
#include "platform/platform.h"
#include "platform/recording.h"
#include "platform/screen_image.h"
#include "vga/vga.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct _SDL_Joystick;  // NOLINT(bugprone-reserved-identifier): SDL's own name for it
typedef struct _SDL_Joystick SDL_Joystick;

// What the window is asked for at its start; the entry point fills it from the game's options.
struct CSdlSettings {
    bool fullscreen = false;      // on the whole desktop
    int scale = 0;                // a 320N x 240N window; 0: 4 (1280 x 960) or what fits
    std::string recordPath;       // the session written to this file; empty: none
    int fps = 0;                  // at most N flight frames a second; 0: as many as it can
    int deadZone = 0;             // percent of stick travel from the centre read as centre
    std::string virtualJoystick;  // KIND:FILE: a simulated stick driven by FILE (tests)
};

class SdlPlatform : public CPlatform {
public:
    // Called by main: starts SDL and opens the window on the text screen. Ok() is false
    // (after a message on stderr) when that failed.
    explicit SdlPlatform(const CSdlSettings& settings);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;
    bool Ok() const { return m_renderer != nullptr; }
    // Called by the destructor and at exit (also an exit from a fatal error): closes the
    // recording, the joystick, the window and SDL. Later calls do nothing. False (said on
    // standard error) when the --record file lost what was written to it.
    bool Shutdown();
    // Called by Refresh and the benchmark: the recorded visible page into the window.
    void PresentPage();

    void SetGraphicsMode(bool on) override;
    void ShowPage(int page) override;
    uint8_t WaitScanCode() override;
    int WaitChar() override;
    int PollScanCode() override;
    void SetKeyInterrupt(KeyByteFn fn) override;
    uint32_t ReadTimerStamp() override;
    void Sleep(int milliseconds) override;
    void KeepAlive() override;
    void BeginScreen() override;
    bool ReadJoystick(int stick, uint16_t& x, uint16_t& y, bool& button) override;
    void ShowFatalError(const char* message) override;

private:
    // sdl_platform.cpp: the window.
    void WaitForFrameSlot();  // the frame-rate cap
    void Refresh(bool force);  // shows the current screen if a refresh is due (or forced)
    void PresentText(bool cursorOn, bool blinkOn);
    void Draw(SDL_Texture* texture);
    void ReadRefreshRate();
    void ToggleFullscreen();
    void Screenshot();  // sdl_screenshot.cpp
    // sdl_events.cpp: everything that comes in.
    void PumpEvents();
    void Idle(uint32_t maxMilliseconds);  // refreshes, then waits for an event that long at most
    int WaitKey(bool character, int onQuit);  // the next scan code or character from the buffer
    void HandleKey(int scancode, bool pressed, bool repeat, bool alt);
    void DeliverKeyByte(uint8_t byte);
    void RequestQuit();
    // sdl_virtual_joystick.cpp: the tests' simulated stick.
    void PlugVirtualJoystick();
    void UnplugVirtualJoystick();
    void PollVirtualJoystick();
    void OpenJoystick(int deviceIndex);
    void CloseJoystick();

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_pageTexture = nullptr;
    SDL_Texture* m_textTexture = nullptr;
    SDL_Texture* m_fitTexture = nullptr;  // the text screen averaged down to a small window
    ImageSize m_fitSize;
    ImageSize m_pageSize{SCREEN_WIDTH, SCREEN_HEIGHT};  // of m_pageTexture
    bool m_sdlStarted = false;

    bool m_graphics = false;
    int m_visible = 0;             // the page of the latest ShowPage, the only one shown
    bool m_pageNew = false;        // m_visible changed or was redrawn since it was presented
    bool m_windowDirty = true;     // exposed, resized, new mode: draw again
    uint64_t m_refreshTicks = 0;   // performance counts per display refresh
    uint64_t m_lastPresent = 0;
    std::vector<uint32_t> m_pixels;
    // The text screen as last presented, to skip presents that change nothing.
    TextPicture m_shownText{};

    KeyByteFn m_keyFn = nullptr;
    CKeyBuffer m_keys;
    CHeldKeys m_held;
    std::array<bool, 512> m_consumed{};  // keys whose press the window took (fullscreen, F12)
    bool m_quitEscSent = false;
    bool m_inShowPage = false;

    uint64_t m_counterStart = 0, m_counterFrequency = 1;
    std::string m_virtualFile;     // the simulated stick's script; empty: none
    long m_virtualRead = 0;        // how far it was read
    bool m_virtualController = false;
    SDL_Joystick* m_virtualStick = nullptr;
    int m_deadZone = 0;            // percent, from the options
    uint64_t m_frameTicks = 0;     // performance counts per frame at the frame-rate cap; 0: none
    uint64_t m_lastFrame = 0;      // when the last capped frame ended
    int32_t m_joystickId = -1;     // SDL instance id of the open stick, -1 for none
    bool m_joystickIsController = false;

    CRecorder m_recorder;
    std::string m_recordPath;
    uint32_t m_calls = 0;          // virtual calls, as the recording counts them
    uint32_t m_frames = 0;         // ShowPage calls
};
