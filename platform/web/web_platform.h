// The browser: a canvas showing the flight pages or the text screen, the keyboard events
// as set-1 scan codes, a clock that stands still while the page is hidden, the first
// gamepad as the joystick, the game directory kept in the browser's storage. The game's
// blocking waits sleep through ASYNCIFY, so the browser runs between two frames.
// Only web_*.cpp and web_glue.js know the browser; this header names nothing of it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/key_buffer.h"
#include "platform/pad_keys.h"
#include "platform/platform.h"
#include "platform/screen_image.h"

// The flight's pace: one frame per display refresh, as fast as it can, or a cap.
constexpr int FPS_PER_REFRESH = -1;
constexpr int FPS_UNCAPPED = 0;

class WebPlatform : public CPlatform {
public:
    // The platform the game runs on, for the page's calls (web_page_calls.cpp); null
    // before and after.
    static WebPlatform* Current();
    // Called by the page's settings: fn now, or when the flight under way has ended (its
    // pages and tables are made for the settings it began with).
    void BetweenFlights(std::function<void()> fn);
    // Called by main: the flight's pace (FPS_PER_REFRESH, FPS_UNCAPPED or frames a second).
    void SetFrameRate(int fps) { m_fps = fps; }
    // Called by the page's screenshot button and F12: the picture at 4:3 as a PNG download.
    void Screenshot();

    // Called by main: listens to the page's keys and shows the text screen. uncapped: the
    // flight loop runs as fast as it can instead of one frame per display refresh.
    explicit WebPlatform(bool uncapped);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    void SetGraphicsMode(bool on) override;
    void ShowPage(int page) override;
    uint8_t WaitScanCode() override;
    int WaitChar() override;
    int PollScanCode() override;
    void SetKeyInterrupt(KeyByteFn fn) override;
    uint32_t ReadTimerStamp() override;
    void Sleep(int milliseconds) override;
    void KeepAlive() override;
    bool ReadJoystick(int stick, uint16_t& x, uint16_t& y, bool& button) override;
    void FileWritten(const char* path) override;
    const HelpLines* SurroundingHelp() const override;

    // Called by the page's key events (web_events.cpp): a key by its usage id; text is the
    // character it typed (UTF-8), empty if none. Returns whether the game takes the key.
    bool HandleKey(int hid, bool pressed, bool repeat, const char* text);
    // Called when the page loses the focus: every held key is released.
    void ReleaseAll();
    // Called by the page's text input (web_touch.cpp): characters typed outside a flight.
    void HandleText(const char* text);

private:
    // web_platform.cpp: the canvas.
    void Refresh(bool force);  // shows the current screen if a refresh came since (or forced)
    // Draws a width x height picture into m_rgb, then puts it onto the canvas.
    void Present(int width, int height, const std::function<void()>& draw);
    // web_events.cpp: the waits.
    int WaitKey(bool character);
    int MsToNextBlink() const;  // how long a wait for a key may sleep: the text screen stays as it is
    // web_pad.cpp: the pads' buttons as keys, for what the game waits for (a flight's
    // handler installed: PLAY whatever use says).
    void PollPad(PadUse use);
    // web_touch.cpp: tells the page what the game waits for, when that changes.
    void TellInputMode(PadUse use);

    bool m_uncapped = false;
    int m_fps = FPS_PER_REFRESH;
    std::vector<std::function<void()>> m_betweenFlights;  // to run when the flight ends
    bool m_graphics = false;
    int m_visible = 0;
    bool m_pageNew = false;
    bool m_dirty = true;            // new mode: draw again
    uint32_t m_presentedRefresh = 0;
    std::vector<uint32_t> m_rgb;
    std::vector<uint8_t> m_rgba;
    TextPicture m_shownText{};
    double m_lastYield = 0;         // when the browser last ran, in ms of emscripten_get_now

    KeyByteFn m_keyFn = nullptr;
    CKeyBuffer m_keys;
    std::array<bool, 256> m_held{};
    CPadKeys m_pad;
    static constexpr int PAD_PRESENT = 1 << 30;  // beside the controls' bits: a pad is connected
    int m_padMask = 0;               // the pads' controls held, one bit per PadControl
    bool m_padPresent = false;       // a pad was connected at the last look
    PadUse m_inputMode = PadUse::MENU;  // as the page was last told
    std::vector<PadKey> m_padKeys;
};
