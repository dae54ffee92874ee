#include "platform/held_keys.h"

bool CHeldKeys::Accept(int key, bool pressed, bool repeat)
{
    if (key < 0 || key >= KEYS)
        return true;
    uint8_t& s = m_state[key];
    if (!pressed) {
        s = UP;
        return true;
    }
    if (repeat && s == HELD_OVER)
        return false;
    // A repeat without a press seen (held before the window had the focus) is a press.
    if (s == UP)
        s = DOWN;
    return true;
}

void CHeldKeys::BeginScreen()
{
    for (uint8_t& s : m_state)
        if (s == DOWN)
            s = HELD_OVER;
}
