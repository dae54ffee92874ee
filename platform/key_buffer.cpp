/*
 * Press and Text fill one queue entry between them: a press without a character leaves m_textOpen
 * set, and the first printable byte that follows completes it.
 */
#include "platform/key_buffer.h"

void CKeyBuffer::Press(uint8_t scan, int ch)
{
    m_textOpen = m_dropText = false;
    // A refused press leaves m_textOpen false, so its text cannot overwrite the character of an
    // older press.
    if ((scan == 0 && ch == 0) || m_presses.size() >= CAPACITY)
        return;
    m_presses.push_back({scan, ch});
    m_textOpen = ch == 0;
}

void CKeyBuffer::Text(const char* utf8)
{
    if (m_dropText) {
        m_dropText = false;
        return;
    }
    for (const char* s = utf8; *s; ++s) {
        const int c = static_cast<unsigned char>(*s);
        if (c < 0x20 || c > 0x7E)
            continue;  // not printable ASCII (parts of a multi-byte character included)
        if (m_textOpen && !m_presses.empty()) {
            m_presses.back().ch = c;
            // Only one character joins the press: "ab" after scan 30 gives {30, 'a'} and {0, 'b'}.
            m_textOpen = false;
        } else if (m_presses.size() < CAPACITY) {
            m_presses.push_back({0, c});
        }
    }
}

int CKeyBuffer::Pop(bool character)
{
    while (!m_presses.empty()) {
        const Entry e = m_presses.front();
        m_presses.pop_front();
        const int v = character ? e.ch : e.scan;
        if (v != 0)
            return v;
    }
    return -1;
}

void CKeyBuffer::Clear()
{
    m_presses.clear();
    m_textOpen = m_dropText = false;
}
