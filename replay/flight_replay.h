// Flying a recording again: a platform that hands the flight exactly what the recording
// holds (clock readings, key bytes, joystick readings) and compares its checkpoints.
// Headless it runs as fast as it can, drawing only the pages somebody looks at; in the
// window it keeps to the recorded clock at a chosen speed, with pause.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "replay/flight_file.h"
#include "platform/platform.h"

class CPlayer;

class CReplayPlatform : public CPlatform {
public:
    // shown: the platform of the window (its display, clock and the viewer's keys: Esc
    // stops, Space pauses, cursor left and right halve and double the speed, Page Down
    // jumps 10 s forward, Page Up 10 s back, Home to the start); null for a headless replay.
    CReplayPlatform(const CFlightRecording& recording, CPlatform* shown);

    double speed = 1.0;        // in the window: recorded seconds per real second, 1/16 to 16
    bool paused = false;       // in the window: the playback stands
    // Flies undrawn and unpaced until this many seconds of the recorded clock have passed
    // (a jump of the viewer lands there); below 0: no jump under way.
    double seekTo = -1;
    // Ends the flight once this many seconds of the recorded clock have passed; below 0:
    // at the recording's end.
    double stopAfter = -1;
    // The viewer asked to go back (Page Up, Home): the flight ended, to be flown again from
    // its start up to restartTo seconds.
    bool restart = false;
    double restartTo = 0;
    // Headless: the platform whose text screen shows what the flight start prints (the
    // landscape's progress while a ghost is prepared); null for none.
    CPlatform* console = nullptr;
    // Called after each page flip of the flight with its number (from 1) and the page shown;
    // returns true when the page drawn next (shown at the next flip) is wanted.
    std::function<bool(uint32_t frame, int page)> onFrame;

    // What the replay found.
    uint32_t frames = 0;           // page flips so far
    uint32_t lastStamp = 0;        // the clock reading handed out last
    uint32_t checksCompared = 0;
    uint32_t mismatches = 0;       // checkpoints that differed
    uint32_t firstMismatch = 0;    // the frame of the first
    bool pageMismatch = false;     // the first differed in its page (else in the state)
    bool ranOut = false;           // the flight wanted more than the recording holds
    uint32_t ranOutFrame = 0;
    bool endedEarly = false;       // the flight ended before the recording did
    bool stopped = false;          // the viewer stopped it

    // Drawn at the recording's detail and view distance: the page hashes can be compared.
    bool SamePages() const;

    // Called by FlyRecording around the flight loop.
    void BeginFlight();
    void EndFlight();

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
    void ShowFatalError(const char* message) override;

private:
    void Deliver(uint8_t byte);
    void RunOut(uint32_t frame);  // the flight wanted more than recorded in this frame
    bool IsCheck(uint32_t frame) const;  // a checkpoint with a page at this frame
    void Compare(int page);
    void Advance();     // the viewer's keys, and the real time since the last look
    void Pace();        // waits until the recorded clock is due
    bool Behind() const;  // the playback lags the recorded clock
    double RecordedTime() const;  // seconds of the recorded clock so far
    void ViewerKeys();
    void EndAt(bool restartFlight);  // the flight ends after this flip (Esc is delivered)
    void DrawClock(int page) const;  // the recorded clock shown, over the page

    const CFlightRecording& m_rec;
    CPlatform* m_shown;
    KeyByteFn m_keyFn = nullptr;
    bool m_flying = false;
    bool m_escSent = false;
    size_t m_stamp = 0, m_key = 0, m_joystick = 0, m_check = 0;
    // The window's pacing: recorded seconds played so far, against the real clock.
    bool m_paceStarted = false;
    bool m_ending = false;
    uint32_t m_realLast = 0;
    double m_played = 0;
    bool m_pageDrawn = true;  // the page the flight shows next was drawn
};

// Called before a replay, in the game directory with the course list read: finds the
// recorded course and compares every recorded course file with the one here. False with
// error naming the first that differs ("MEADOW.OBJ differs from the recorded course").
bool CheckRecordedCourse(const CFlightRecording& r, std::string& error);

// Flies the recording again through platform (the game initialised, the course checked):
// the recorded controls, a flight start, the flight loop, a flight end, as the main cycle
// does them, then everything as it was. The results are in finished and fintime.
void FlyRecording(const CFlightRecording& r, CReplayPlatform& platform);

// The glider of a player slot (0 or 1) in the world, or null.
CPlayer* SlotPlayer(int slot);
