// The key buffer of the menus, as the BIOS keeps one: key presses in order, each with its
// one-byte scan code and the character it typed. The menu reads scan codes, name entry
// reads characters; either read takes the press off the buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

class CKeyBuffer {
public:
    // Like the BIOS buffer it holds 15 presses; presses beyond that are dropped.
    static constexpr size_t CAPACITY = 15;

    // Called by the event pump on a key press or repeat: scan is its buffered code (0 if
    // none), ch its character if the key itself gives one (Enter 13, Backspace 8, Esc 27),
    // else 0 and the typed text may follow through Text.
    void Press(uint8_t scan, int ch);
    // Called by the event pump on typed UTF-8 text: printable ASCII completes the press
    // just made or, if there is none waiting for its text, stands as a press of its own.
    // Other characters are dropped.
    void Text(const char* utf8);
    // Called by the event pump on any other key event: the next text belongs to no press.
    void EndPress() { m_textOpen = m_dropText = false; }
    // Called by the event pump for a press the screen must not see (a repeat of a key
    // held over from before it began): the text it types is dropped with it.
    void DropPress()
    {
        m_textOpen = false;
        m_dropText = true;
    }
    // Called by WaitScanCode and PollScanCode: the oldest press with a scan code, -1 if
    // none; presses with no scan code before it are dropped.
    int PopScanCode() { return Pop(false); }
    // Called by WaitChar: the oldest press that typed a character, -1 if none; presses
    // that typed none before it are dropped.
    int PopChar() { return Pop(true); }
    // Called before a fatal error's key wait: everything goes.
    void Clear();
    bool Empty() const { return m_presses.empty(); }

private:
    int Pop(bool character);  // the oldest scan code or character, dropping presses without

    struct Entry {
        uint8_t scan;
        int ch;
    };
    std::deque<Entry> m_presses;
    bool m_textOpen = false;  // the newest press waits for the text it types
    bool m_dropText = false;  // the text that comes next belongs to a dropped press
};
