// A platform for the handler tests: a simulated clock that only Sleep advances, a joystick
// whose state follows a timeline, scheduled key presses and typed answers.
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/null_platform.h"

namespace handler_test {

struct StickState {
    int atMs;        // in force from this clock reading on
    bool present;    // false: no joystick answers
    uint16_t x, y;
    bool button;
};

class FakePlatform : public CNullPlatform {
public:
    std::vector<StickState> stick;           // sorted by atMs
    std::deque<std::pair<int, int>> keys;    // (due at ms, make code) for PollScanCode
    std::deque<int> chars;                   // answers for WaitChar
    int closeAtMs = -1;                      // the window is closed at this clock reading
    int limitMs = 10 * 60 * 1000;            // a wait this long is a hang: close the window
    int clockMs = 0;
    int maxSleepMs = 0;
    int sleeps = 0;
    int stickReads = 0;
    int lastStickAsked = -1;
    KeyByteFn keyFn = nullptr;

    int WaitChar() override
    {
        if (quitRequested || chars.empty()) {
            quitRequested = true;  // nothing left to type: the player gave up
            return 13;
        }
        const int c = chars.front();
        chars.pop_front();
        return c;
    }
    int PollScanCode() override
    {
        if (quitRequested)
            return 1;
        if (keys.empty() || keys.front().first > clockMs)
            return -1;
        const int code = keys.front().second;
        keys.pop_front();
        return code;
    }
    void SetKeyInterrupt(KeyByteFn fn) override { keyFn = fn; }
    uint32_t ReadTimerStamp() override { return static_cast<uint32_t>(clockMs) * 1193u; }
    void Sleep(int ms) override
    {
        ++sleeps;
        maxSleepMs = std::max(maxSleepMs, ms);
        clockMs += ms;
        if (clockMs >= limitMs || (closeAtMs >= 0 && clockMs >= closeAtMs))
            quitRequested = true;
    }
    bool ReadJoystick(int which, uint16_t& x, uint16_t& y, bool& button) override
    {
        ++stickReads;
        lastStickAsked = which;
        const StickState* now = nullptr;
        for (const StickState& s : stick)
            if (s.atMs <= clockMs)
                now = &s;
        if (!now || !now->present)
            return false;
        x = now->x;
        y = now->y;
        button = now->button;
        return true;
    }

    // The text screen's rows, trailing blanks dropped, one line each.
    std::string Screen() const
    {
        std::string all;
        for (int row = 0; row < TEXT_ROWS; ++row) {
            std::string line;
            for (int col = 0; col < TEXT_COLS; ++col)
                line += static_cast<char>(text[row * TEXT_COLS + col].ch);
            line.erase(line.find_last_not_of(' ') + 1);
            all += line + "\n";
        }
        return all;
    }
};

// The game's handlers keep their names for the whole run; a test's handler gives its
// name back when it goes, so the sanitizer build sees no leak.
template <class Handler>
struct TestHandler : Handler {
    using Handler::Handler;
    ~TestHandler() override { delete[] this->m_sName; }
};

}  // namespace handler_test
