// A platform for text-screen tests: keys and typed characters come from scripts, the
// cells stay inspectable, and every key wait records the screen as it was then.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/null_platform.h"

class FakeTextPlatform : public CNullPlatform {
public:
    struct Key {
        uint8_t code;
        std::function<void(FakeTextPlatform&)> before;  // runs when the key is taken
    };

    std::deque<Key> keys;      // answers of WaitScanCode, in order
    std::deque<int> chars;     // answers of WaitChar, in order
    std::vector<std::array<TextCell, TEXT_COLS * TEXT_ROWS>> atKeyWait;  // screen at each wait
    std::vector<std::array<TextCell, TEXT_COLS * TEXT_ROWS>> atCharWait;
    std::vector<std::pair<int, int>> cursorAtCharWait;
    int keyWaits = 0;
    int charWaits = 0;

    FakeTextPlatform() { pPlatform = this; }
    ~FakeTextPlatform() override { pPlatform = &nullPlatform; }

    void Press(std::initializer_list<uint8_t> codes)
    {
        for (uint8_t c : codes)
            keys.push_back({c, nullptr});
    }
    void Type(const std::string& s)
    {
        for (unsigned char c : s)
            chars.push_back(c);
    }

    // An exhausted script closes the window, so a test that waits once too often ends
    // through the quit path instead of hanging.
    uint8_t WaitScanCode() override
    {
        ++keyWaits;
        atKeyWait.push_back(text);
        if (keys.empty()) {
            quitRequested = true;
        }
        if (quitRequested)
            return 1;
        Key k = keys.front();
        keys.pop_front();
        if (k.before)
            k.before(*this);
        return k.code;
    }
    int WaitChar() override
    {
        ++charWaits;
        atCharWait.push_back(text);
        cursorAtCharWait.emplace_back(cursorX, cursorY);
        if (chars.empty())
            quitRequested = true;
        if (quitRequested)
            return 13;
        const int c = chars.front();
        chars.pop_front();
        return c;
    }
    int PollScanCode() override { return quitRequested ? 1 : -1; }

    // Characters of columns x0..x1 of row y of the current screen (or of a snapshot).
    static std::string Chars(const std::array<TextCell, TEXT_COLS * TEXT_ROWS>& screen, int y,
                             int x0 = 0, int x1 = TEXT_COLS - 1)
    {
        std::string s;
        for (int x = x0; x <= x1; ++x)
            s += static_cast<char>(screen[y * TEXT_COLS + x].ch);
        return s;
    }
    std::string Chars(int y, int x0 = 0, int x1 = TEXT_COLS - 1) const
    {
        return Chars(text, y, x0, x1);
    }
    const TextCell& Cell(int x, int y) const { return text[y * TEXT_COLS + x]; }
};
