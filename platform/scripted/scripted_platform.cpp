/*
 * Plays a script to the game in place of keyboard, clock and joystick, and notes what the game
 * does. The queue methods or LoadRecording fill m_script and m_keyBytes; the CPlatform overrides
 * pass through BeginCall, and those that return input take the next answer by its index, or a
 * fallback once their queue is used up. After quitRequested is set, the key waits and polls ignore
 * whatever is still queued. ShowPage counts the frames and is where key bytes reach the handler.
 */
#include "platform/scripted/scripted_platform.h"

#include <algorithm>

namespace {
constexpr uint32_t MAX_IDLE_POLLS = 10000;
constexpr uint8_t ESC = 0x01;
}  // namespace

void ScriptedPlatform::QueueKeyBytes(std::initializer_list<uint8_t> bytes, uint32_t frame)
{
    // Frame 0 is resolved now, against the ShowPage calls made so far. A frame already past is not
    // lost: its bytes go out with the next ShowPage.
    const uint32_t at = frame != 0 ? frame : m_frames + 1;
    for (const uint8_t b : bytes)
        m_keyBytes.emplace(at, b);
}

void ScriptedPlatform::QueueScanCode(uint8_t code)
{
    m_script.scanCodes.push_back(code);
}

void ScriptedPlatform::QueueChar(int ch)
{
    m_script.chars.push_back(ch);
}

void ScriptedPlatform::QueueText(const char* s)
{
    for (; *s; ++s)
        QueueChar(static_cast<unsigned char>(*s));
}

void ScriptedPlatform::QueuePoll(int code)
{
    m_script.polls.push_back(code);
}

void ScriptedPlatform::QueueStamp(uint32_t stamp)
{
    m_script.stamps.push_back(stamp);
}

void ScriptedPlatform::QueueJoystick(bool ok, uint16_t x, uint16_t y, bool button)
{
    m_script.joystick.push_back({ok, x, y, button});
}

bool ScriptedPlatform::LoadRecording(const std::string& path, std::string& error)
{
    // Loaded into a local first, so a failed load leaves the current script as it was.
    CRecording r;
    if (!r.Load(path, error))
        return false;
    m_script = std::move(r);
    // BeginCall and ShowPage only walk forward through these two lists, so they must be in
    // ascending order.
    std::sort(m_script.quitCalls.begin(), m_script.quitCalls.end());
    std::stable_sort(m_script.frameHashes.begin(), m_script.frameHashes.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    m_keyBytes.clear();
    for (const auto& k : m_script.keyBytes)
        m_keyBytes.emplace(k.frame, k.byte);
    // Only the positions restart; calls and m_frames run on, and the recording's numbers are
    // matched against them.
    m_stamp = m_scan = m_char = m_poll = m_joystick = m_hash = m_quit = 0;
    return true;
}

std::string ScriptedPlatform::TextRow(int y) const
{
    std::string row;
    if (y < 0 || y >= TEXT_ROWS)
        return row;
    for (int x = 0; x < TEXT_COLS; ++x)
        row.push_back(static_cast<char>(text[y * TEXT_COLS + x].ch));
    return row;
}

void ScriptedPlatform::BeginCall()
{
    ++calls;
    const auto& q = m_script.quitCalls;
    // Runs before the rest of the call, so a close scripted for a WaitScanCode already makes that
    // one return Esc.
    while (m_quit < q.size() && q[m_quit] <= calls) {
        quitRequested = true;
        ++m_quit;
    }
}

bool ScriptedPlatform::FlightScriptDone() const
{
    // Queued scan codes, characters, polls and joystick readings do not count here.
    return m_keyBytes.empty() && m_stamp >= m_script.stamps.size() && m_quit >= m_script.quitCalls.size();
}

void ScriptedPlatform::Deliver(uint8_t byte)
{
    if (keyInterrupt)
        keyInterrupt(byte);
}

void ScriptedPlatform::SetGraphicsMode(bool on)
{
    BeginCall();
    graphicsMode = on;
}

void ScriptedPlatform::ShowPage(int page)
{
    BeginCall();
    ++m_frames;
    shownPages.push_back(page & 3);
    // Taken before the bytes go out: if the last one is due in frame 5, the closing Esc comes in
    // frame 6, not on top of it.
    const bool done = FlightScriptDone();
    while (!m_keyBytes.empty() && m_keyBytes.begin()->first <= m_frames) {
        Deliver(m_keyBytes.begin()->second);
        m_keyBytes.erase(m_keyBytes.begin());
    }
    if (keyInterrupt && (done || (quitRequested && !m_quitEscSent))) {
        Deliver(ESC);
        Deliver(ESC | 0x80);
        // Stays false when Esc went out only because the script ran out, so a later close still
        // sends its own.
        m_quitEscSent = quitRequested;
    }

    const auto& h = m_script.frameHashes;
    while (m_hash < h.size() && h[m_hash].frame < m_frames)
        ++m_hash;
    // Compared after the keys are delivered, the same point at which SdlPlatform::ShowPage records
    // the hash.
    if (m_hash < h.size() && h[m_hash].frame == m_frames) {
        if (PageHash(page) != h[m_hash].hash && frameMismatches++ == 0)
            firstMismatchFrame = m_frames;
        ++m_hash;
    }
}

uint8_t ScriptedPlatform::WaitScanCode()
{
    BeginCall();
    if (!quitRequested && m_scan < m_script.scanCodes.size())
        return static_cast<uint8_t>(m_script.scanCodes[m_scan++]);
    quitRequested = true;
    return ESC;
}

int ScriptedPlatform::WaitChar()
{
    BeginCall();
    if (!quitRequested && m_char < m_script.chars.size())
        return m_script.chars[m_char++];
    quitRequested = true;
    return 13;
}

int ScriptedPlatform::PollScanCode()
{
    BeginCall();
    if (!quitRequested && m_poll < m_script.polls.size()) {
        m_idlePolls = 0;
        return m_script.polls[m_poll++];
    }
    // The first 10000 empty polls answer -1; the next one counts as a close.
    if (!quitRequested && ++m_idlePolls <= MAX_IDLE_POLLS)
        return -1;
    quitRequested = true;
    return ESC;
}

void ScriptedPlatform::SetKeyInterrupt(KeyByteFn fn)
{
    BeginCall();
    keyInterrupt = fn;
    // Each newly installed handler gets its own Esc if the window is already closed.
    m_quitEscSent = false;
}

uint32_t ScriptedPlatform::ReadTimerStamp()
{
    BeginCall();
    // With clockStep 5, a last stamp of 1000 is returned as it is and the next reading is 1005.
    if (m_stamp < m_script.stamps.size())
        clock = m_script.stamps[m_stamp++];
    const uint32_t now = clock;
    clock += clockStep;
    return now;
}

void ScriptedPlatform::Sleep(int milliseconds)
{
    BeginCall();
    if (quitRequested || milliseconds <= 0)
        return;
    sleptMilliseconds += static_cast<uint32_t>(milliseconds);
    // About 1193.18 ticks per millisecond, rounded down: 1000 ms adds 1193181. The product needs
    // 64 bits from 1200 ms on.
    clock += static_cast<uint32_t>(static_cast<uint64_t>(milliseconds) * 3579545u / 3000u);
}

void ScriptedPlatform::KeepAlive()
{
    BeginCall();
}

bool ScriptedPlatform::ReadJoystick(int stick, uint16_t& x, uint16_t& y, bool& button)
{
    BeginCall();
    // Queued readings answer for whichever stick is asked, and set the outputs even when ok is
    // false.
    if (m_joystick < m_script.joystick.size()) {
        const auto& r = m_script.joystick[m_joystick++];
        x = r.x;
        y = r.y;
        button = r.button;
        return r.ok;
    }
    if (stick != 0 || !joystickPresent)
        return false;
    x = joystickX;
    y = joystickY;
    button = joystickButton;
    return true;
}
