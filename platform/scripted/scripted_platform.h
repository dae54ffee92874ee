// The platform of the tests: a script says what the keyboard, the clock and the joystick
// deliver; what the game shows (pages, palette, text cells, the pages it showed) stays
// open to inspection. It also replays recordings (see platform/recording.h).
//
// The script never lets a test hang: when it has run out (no key bytes, clock readings
// or window close left) while a flight's key handler is installed, every ShowPage
// delivers Esc (make and break); WaitScanCode and WaitChar with nothing scripted act as
// if the window had been closed (quitRequested set, Esc 1 and Enter 13 returned), and
// PollScanCode does the same after 10000 empty polls in a row.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/recording.h"

class ScriptedPlatform : public CPlatform {
public:
    // --- Script ------------------------------------------------------------------------
    // Set-1 bytes for the flight's key handler, delivered during ShowPage call `frame`
    // (calls counted from 1; 0: the next call). Bytes due while no handler is installed
    // are dropped, as the keyboard's would be.
    void QueueKeyBytes(std::initializer_list<uint8_t> bytes, uint32_t frame = 0);
    // Answers of WaitScanCode, WaitChar and PollScanCode (-1: no key pending), in order.
    void QueueScanCode(uint8_t code);
    void QueueChar(int ch);
    void QueueText(const char* s);  // one QueueChar per character
    void QueuePoll(int code);
    // Clock readings returned in order before the free-running clock below takes over.
    void QueueStamp(uint32_t stamp);
    // Joystick readings returned in order before the fields below take over.
    void QueueJoystick(bool ok, uint16_t x, uint16_t y, bool button);
    // Replaces the script by a recording; false with error on a bad file.
    bool LoadRecording(const std::string& path, std::string& error);

    // The free-running clock: ReadTimerStamp returns clock, then adds clockStep. Sleep
    // advances it by the time slept. A replayed stamp moves it to that stamp.
    uint32_t clock = 0;
    uint32_t clockStep = 0;
    // The joystick once the queued readings are used up (stick 0 only).
    bool joystickPresent = false;
    uint16_t joystickX = 32768, joystickY = 32768;
    bool joystickButton = false;

    // --- What the game did ----------------------------------------------------------------
    bool graphicsMode = false;
    std::vector<int> shownPages;   // every ShowPage argument, in order
    KeyByteFn keyInterrupt = nullptr;
    uint32_t calls = 0;            // virtual calls so far (the numbering of Q lines)
    uint32_t sleptMilliseconds = 0;
    // Frames whose page differed from a replayed H line, and the first of them.
    uint32_t frameMismatches = 0;
    uint32_t firstMismatchFrame = 0;

    // Row y (0-24) of the text screen, its 80 character codes as a string.
    std::string TextRow(int y) const;

    // --- CPlatform --------------------------------------------------------------------------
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

private:
    // Counts a call and applies a window close scripted for it.
    void BeginCall();
    // True when neither key bytes, clock readings nor a close are left for a flight.
    bool FlightScriptDone() const;
    void Deliver(uint8_t byte);

    std::multimap<uint32_t, uint8_t> m_keyBytes;  // by frame, in queueing order
    CRecording m_script;  // the ordered answers; the indices below say how far they went
    size_t m_stamp = 0, m_scan = 0, m_char = 0, m_poll = 0, m_joystick = 0, m_hash = 0, m_quit = 0;
    uint32_t m_frames = 0;
    uint32_t m_idlePolls = 0;
    bool m_quitEscSent = false;
};
