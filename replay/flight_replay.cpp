/*
 * Flies a recording again through the game's own flight loop and checks that it goes the same way.
 * FlyRecording sets the recorded controls, course and seed and puts a CReplayPlatform in
 * pPlatform, which answers clock and joystick reads from the recorded lists. ShowPage drives the
 * rest at each page flip: it delivers key bytes, compares the checkpoint, paces and shows the page
 * when there is a window, and decides whether the next page is drawn. The positions in the lists
 * move only forward, so jumping back ends the flight and sets restart and restartTo.
 */
#include "replay/flight_replay.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "handler/jstick.h"
#include "handler/key_layout.h"
#include "handler/kbdhandler.h"
#include "letter/letter.h"
#include "object/splits.h"
#include "replay/flight_recorder.h"
#include "main/game.h"
#include "main/gameloop.h"
#include "main/globals.h"
#include "main/levels.h"
#include "object/brep.h"
#include "object/player.h"
#include "platform/recording.h"
#include "timer/timer.h"
#include "vga/vga.h"
#include "voxel/detail_render.h"

namespace {

constexpr uint8_t ESC = 0x01, SPACE = 0x39, LEFT = 0x4B, RIGHT = 0x4D, HOME = 0x47, PAGE_UP = 0x49,
                  PAGE_DOWN = 0x51;
constexpr double JUMP_SECONDS = 10;
constexpr double MIN_SPEED = 1.0 / 16, MAX_SPEED = 16;
constexpr int PAUSED_POLL_MS = 10;
// In the window, how far (in real seconds) the playback may fall behind the recorded
// clock before pages are left undrawn to catch up.
constexpr double MAX_LAG_SECONDS = 0.01;

int CourseIndex(const std::string& name)
{
    for (int i = 0; i < levels; ++i)
        if (name == levfnames[i])
            return i;
    return -1;
}

CHandler* HandlerOf(CSlotControl::Kind kind)
{
    switch (kind) {
    case CSlotControl::KEYBOARD1: return keyhandler;
    case CSlotControl::KEYBOARD2: return keyhandler2;
    case CSlotControl::JOYSTICK: return joyhandler;
    default: return nullptr;
    }
}

// The joystick's calibration, put aside while a replay flies its own.
struct Calibration {
    int installed;
    long zeroX, zeroY;
    float posX, negX, posY, negY;

    static Calibration Of(const CJStickHandler& j)
    {
        // Filled by position: the order must be that of the fields, here and in FlyRecording.
        return {j.m_bIsInstalled, j.m_nZeroX, j.m_nZeroY, j.m_nPosRangeX, j.m_nNegRangeX, j.m_nPosRangeY,
                j.m_nNegRangeY};
    }
    void To(CJStickHandler& j) const
    {
        j.m_bIsInstalled = installed;
        j.m_nZeroX = zeroX;
        j.m_nZeroY = zeroY;
        j.m_nPosRangeX = posX;
        j.m_nNegRangeX = negX;
        j.m_nPosRangeY = posY;
        j.m_nNegRangeY = negY;
    }
};

}  // namespace

CReplayPlatform::CReplayPlatform(const CFlightRecording& recording, CPlatform* shown)
    : m_rec(recording), m_shown(shown)
{
}

bool CReplayPlatform::SamePages() const
{
    return pageLayout.detail == m_rec.detail && ViewDistance() == m_rec.viewDistance;
}

// Until this is called, pages pass straight through and the clock repeats its first reading, so
// StartFlight uses up nothing recorded.
void CReplayPlatform::BeginFlight()
{
    m_flying = true;
}

void CReplayPlatform::EndFlight()
{
    m_flying = false;
    wantsPages = true;
    endedEarly = frames < m_rec.frames && !stopped && !ranOut;
}

void CReplayPlatform::Deliver(uint8_t byte)
{
    if (m_keyFn)
        m_keyFn(byte);
}

void CReplayPlatform::RunOut(uint32_t frame)
{
    if (!ranOut) {
        ranOut = true;
        ranOutFrame = frame;
    }
}

// Looks ahead from m_check without moving it, and relies on the checks being in frame order. A
// checkpoint that holds only the state gives no reason to draw.
bool CReplayPlatform::IsCheck(uint32_t frame) const
{
    const auto& c = m_rec.checks;
    for (size_t i = m_check; i < c.size() && c[i].frame <= frame; ++i)
        if (c[i].frame == frame && c[i].hasPage && SamePages())
            return true;
    return false;
}

void CReplayPlatform::Compare(int page)
{
    const auto& c = m_rec.checks[m_check];
    ++checksCompared;
    const bool stateOk = StateHash() == c.state;
    // A page left undrawn by a jump is not compared; the gliders are, at every checkpoint.
    const bool pageOk = !c.hasPage || !SamePages() || !m_pageDrawn || PageHash(page) == c.page;
    // The count goes up at each mismatch, but the block is entered for the first alone; if the
    // gliders agreed there, only the page differed.
    if ((!stateOk || !pageOk) && mismatches++ == 0) {
        firstMismatch = frames;
        pageMismatch = stateOk;
    }
}

// Handles what the viewer has pressed in the window until nothing is left. Needs m_shown, which
// ShowPage checks before coming here by way of Advance.
void CReplayPlatform::ViewerKeys()
{
    for (;;) {
        if (m_shown->quitRequested) {
            stopped = true;
            return;
        }
        const int k = m_shown->PollScanCode();
        if (k < 0)
            return;
        if (k == ESC) {
            stopped = true;
            return;
        }
        // Jumps forward add up: seekTo is negative when idle, so at 12 s one Page Down aims at 22,
        // and a second read in the same call at 32. Page Up at 12 s asks for a restart to 2, at 7
        // s to 0.
        if (k == SPACE)
            paused = !paused;
        else if (k == LEFT)
            speed = std::max(MIN_SPEED, speed / 2);
        else if (k == RIGHT)
            speed = std::min(MAX_SPEED, speed * 2);
        else if (k == PAGE_DOWN)
            seekTo = std::max(seekTo, RecordedTime()) + JUMP_SECONDS;
        else if (k == PAGE_UP || k == HOME) {
            // Back means flying again from the start: the flight shown is always the recording's.
            restartTo = k == HOME ? 0 : std::max(0.0, std::max(seekTo, RecordedTime()) - JUMP_SECONDS);
            EndAt(true);
            return;
        }
    }
}

// Only notes the wish: Pace stops waiting, and ShowPage turns it into an ESC for the flight.
void CReplayPlatform::EndAt(bool restartFlight)
{
    restart = restartFlight;
    m_ending = true;
}

void CReplayPlatform::DrawClock(int page) const
{
    char text[16];
    SplitText(text, sizeof text, static_cast<float>(RecordedTime()));
    const int n = pageLayout.detail;
    // Laid out for detail 1 and scaled: a text 40 wide at detail 2 starts 90 from the right edge.
    DrawString(page, PageWidth() - (StringWidth(text) + 5) * n, 185 * n, text, n);
}

void CReplayPlatform::Advance()
{
    ViewerKeys();
    // The window's real clock, not this class's own, which gives recorded readings.
    const uint32_t now = m_shown->ReadTimerStamp();
    // At the start and after a jump the played time is set to the recorded time, so what passed
    // before is not made up.
    if (!m_paceStarted) {
        m_paceStarted = true;
        m_realLast = now;
        m_played = RecordedTime();
    }
    if (!paused)
        m_played += ElapsedTime(m_realLast, now) * speed;
    // Moves on during a pause too, or the whole pause would be added at once when it ends.
    m_realLast = now;
}

double CReplayPlatform::RecordedTime() const
{
    const uint32_t first = m_rec.stamps.empty() ? 0 : m_rec.stamps[0];
    return ElapsedTime(first, lastStamp);
}

// Holds the page back until the played time reaches its recorded time, reading keys on every turn.
// A jump, a stop or an ending leaves at once, even when paused.
void CReplayPlatform::Pace()
{
    for (;;) {
        Advance();
        if (stopped || m_ending || seekTo >= 0 || (!paused && m_played >= RecordedTime()))
            return;
        m_shown->Sleep(paused ? PAUSED_POLL_MS : 1);
    }
}

bool CReplayPlatform::Behind() const
{
    // m_played runs speed times as fast as real time, so at speed 4 the limit is 0.04 recorded
    // seconds.
    return m_played - RecordedTime() > MAX_LAG_SECONDS * speed;
}

void CReplayPlatform::SetGraphicsMode(bool on)
{
    if (m_shown)
        m_shown->SetGraphicsMode(on);
}

void CReplayPlatform::ShowPage(int page)
{
    if (!m_flying) {
        if (m_shown)
            m_shown->ShowPage(page);
        return;
    }
    ++frames;
    const auto& keys = m_rec.keyBytes;
    while (m_key < keys.size() && keys[m_key].frame <= frames)
        Deliver(keys[m_key++].byte);
    if (frames > m_rec.frames)
        RunOut(frames);  // the flight goes on past its recorded end
    const auto& c = m_rec.checks;
    while (m_check < c.size() && c[m_check].frame < frames)
        ++m_check;
    // Must come before DrawClock, which would paint into the page being hashed.
    if (m_check < c.size() && c[m_check].frame == frames)
        Compare(page);
    if (stopAfter >= 0 && RecordedTime() >= stopAfter)
        EndAt(false);
    // A jump under way flies on undrawn until it lands, then the pacing starts afresh there.
    const bool seeking = seekTo >= 0 && RecordedTime() < seekTo;
    if (seekTo >= 0 && !seeking) {
        seekTo = -1;
        m_paceStarted = false;
        if (m_shown) {
            printf("Replay: at %.2f s\n", RecordedTime());
            fflush(stdout);
        }
    }
    if (m_shown && !seeking) {
        // A page the flight did not draw (the window fell behind) is not shown: the one
        // shown last stays, as the flight catches up without waiting.
        if (m_pageDrawn) {
            Pace();
            DrawClock(page);
            m_shown->ShowPage(page);
        } else {
            Advance();
        }
    } else if (m_shown && (frames & 1023) == 0) {
        m_shown->KeepAlive();  // the window stays answered through a long jump
    }
    // ESC goes in through the flight's own key function, and more pages may be flipped before the
    // flight ends; m_escSent keeps it from being sent again.
    if ((stopped || ranOut || m_ending) && !m_escSent) {
        Deliver(ESC);
        Deliver(ESC | 0x80);
        m_escSent = true;
    }
    // In the window every page is drawn while the playback keeps up with the recorded
    // clock; behind it (a flight recorded faster than this machine draws, or played
    // faster), only the pages of the checkpoints, until it has caught up.
    bool want = !seeking && ((m_shown != nullptr && !Behind()) || IsCheck(frames + 1));
    if (onFrame && onFrame(frames, page))
        want = true;
    // Both speak of the next page: wantsPages asks for it, and m_pageDrawn tells the next ShowPage
    // whether it was asked for.
    wantsPages = want;
    m_pageDrawn = want;
}

uint8_t CReplayPlatform::WaitScanCode()
{
    return ESC;
}

int CReplayPlatform::WaitChar()
{
    return 27;  // nobody answers a calibration: it is abandoned, as it was when recorded
}

int CReplayPlatform::PollScanCode()
{
    return ESC;
}

void CReplayPlatform::SetKeyInterrupt(KeyByteFn fn)
{
    m_keyFn = fn;
    // A newly set key function has not had the ESC yet.
    m_escSent = false;
}

uint32_t CReplayPlatform::ReadTimerStamp()
{
    const auto& s = m_rec.stamps;
    if (!m_flying)
        return s.empty() ? 0 : s[0];
    if (m_stamp < s.size())
        return lastStamp = s[m_stamp++];
    // Out of readings: the clock stands still, and the flip being worked towards is noted as the
    // one that ran out.
    RunOut(frames + 1);
    return lastStamp;
}

void CReplayPlatform::Sleep(int milliseconds)
{
    if (m_shown)
        m_shown->Sleep(milliseconds);
}

void CReplayPlatform::KeepAlive()
{
    CPlatform* screen = m_shown ? m_shown : console;
    if (!screen)
        return;
    screen->text = text;
    screen->SetCursorPos(cursorX, cursorY);
    screen->SetCursorShape(cursorStart, cursorEnd);
    screen->KeepAlive();
}

bool CReplayPlatform::ReadJoystick(int, uint16_t& x, uint16_t& y, bool& button)
{
    if (!m_flying)
        return false;
    if (m_joystick >= m_rec.joystick.size()) {
        RunOut(frames + 1);
        return false;
    }
    // One list serves whatever joystick number is asked for, in the order of reading; failed
    // readings are in it too and come back as failures.
    const auto& j = m_rec.joystick[m_joystick++];
    x = j.x;
    y = j.y;
    button = j.button;
    return j.ok;
}

void CReplayPlatform::ShowFatalError(const char* message)
{
    if (!m_shown)
        return;
    KeepAlive();  // the text screen with the message on it
    m_shown->ShowFatalError(message);
}

// Stops at the first difference: the course's entry, its seed, then the size and hash of each
// file. FlyRecording checks none of this itself.
bool CheckRecordedCourse(const CFlightRecording& r, std::string& error)
{
    const int i = CourseIndex(r.course);
    if (i < 0) {
        error = "the course " + r.course + " is not in the course list \"levels\" here";
        return false;
    }
    if (levrandom[i] != r.seed) {
        error = "the course list \"levels\" gives " + r.course + " another seed than the recorded course";
        return false;
    }
    for (const auto& f : r.files) {
        uint64_t size = 0, hash = 0;
        if (!HashCourseFile(f.name.c_str(), size, hash)) {
            error = f.name + " of the recorded course is missing";
            return false;
        }
        if (size != f.size || hash != f.hash) {
            error = f.name + " differs from the recorded course";
            return false;
        }
    }
    return true;
}

void FlyRecording(const CFlightRecording& r, CReplayPlatform& platform)
{
    CHandler* const oldHandlers[2] = {pHandler[0], pHandler[1]};
    // Read before the slots are set, since a joystick slot writes the recorded calibration over
    // it.
    const Calibration oldCalibration = Calibration::Of(*joyhandler);
    const int oldEditing = editing;
    char* const oldLevel = playlevelname;
    const unsigned oldSeed = playlevelrandom;

    for (int slot = 0; slot < 2; ++slot) {
        const CSlotControl& c = r.controls[slot];
        pHandler[slot] = HandlerOf(c.kind);
        if (c.kind == CSlotControl::JOYSTICK)
            Calibration{c.calibrated ? 1 : 0, c.zeroX, c.zeroY, c.posRangeX, c.negRangeX, c.posRangeY,
                        c.negRangeY}
                .To(*joyhandler);
    }
    editing = 0;
    // A name not in the list falls back to entry 0, which keeps the index from being -1;
    // CheckRecordedCourse is what refuses such a recording.
    playlevelname = levfnames[std::max(0, CourseIndex(r.course))];
    playlevelrandom = r.seed;

    // The recorded key bytes are the original keys' already.
    const CKeyLayouts oldKeys = CurrentKeyLayouts();
    SetKeyLayouts(CKeyLayouts{});
    CPlatform* const oldPlatform = pPlatform;
    pPlatform = &platform;
    StartFlight();
    // Only now, matching the recorder, which starts listening between StartFlight and the flight
    // loop.
    platform.BeginFlight();
    GameLoop();
    platform.EndFlight();
    StopFlight();
    pPlatform = oldPlatform;
    SetKeyLayouts(oldKeys);

    pHandler[0] = oldHandlers[0];
    pHandler[1] = oldHandlers[1];
    oldCalibration.To(*joyhandler);
    editing = oldEditing;
    playlevelname = oldLevel;
    playlevelrandom = oldSeed;
}

CPlayer* SlotPlayer(int slot)
{
    // Players are told apart by the shape they fly; null when no player in the world has it.
    const CBRep* shape = GetBRep(slot == 0 ? "glider1" : "glider2");
    for (CObject* o = pGameWorld; o; o = o->m_pLink)
        if (o->m_bIsPlayer && o->brep == shape)
            return static_cast<CPlayer*>(o);
    return nullptr;
}
