// The joystick calibration dialogue on the text screen: centre, one corner, the other.
#include <cstdint>
#include <cstdlib>

#include "handler/jstick.h"
#include "platform/output.h"
#include "platform/platform.h"

namespace {

// Every wait sleeps in steps this short and polls in between, so the window stays
// alive and Esc answers at once.
constexpr int POLL_MS = 20;
constexpr int ESC_SCAN = 1;

struct Reading {
    long x = 0, y = 0;
    bool button = false;
};

struct Calibration {
    long mx = 0, my = 0;
    long pdx = 0, ndx = 0, pdy = 0, ndy = 0;
};

// The waits of one calibration; each returns false once the player has abandoned it.
class Waits {
public:
    explicit Waits(int stick) : m_nStick(stick) {}

    // Esc pressed, or the window closed. Other keys struck meanwhile are dropped.
    bool Abandoned()
    {
        return pPlatform->quitRequested || pPlatform->PollScanCode() == ESC_SCAN;
    }

    // A reading; while no stick answers, says so once and keeps asking.
    bool Read(Reading& r)
    {
        for (;;) {
            if (Abandoned())
                return false;
            uint16_t x = 0, y = 0;
            bool button = false;
            if (pPlatform->ReadJoystick(m_nStick, x, y, button)) {
                m_bMissingShown = false;
                r.x = x;
                r.y = y;
                r.button = button;
                return true;
            }
            if (!m_bMissingShown) {
                ConsolePrintf("No joystick found (Esc abandons the calibration)\n");
                m_bMissingShown = true;
            }
            pPlatform->Sleep(POLL_MS);
        }
    }

    bool Pause(int milliseconds)
    {
        for (int waited = 0; waited < milliseconds; waited += POLL_MS) {
            if (Abandoned())
                return false;
            const int left = milliseconds - waited;
            pPlatform->Sleep(left < POLL_MS ? left : POLL_MS);
        }
        return true;
    }

    // Polls until the button is down (or up); r is the reading that showed it.
    bool Button(bool down, Reading& r)
    {
        for (;;) {
            if (!Read(r))
                return false;
            if (r.button == down)
                return true;
            pPlatform->Sleep(POLL_MS);
        }
    }

private:
    int m_nStick;
    bool m_bMissingShown = false;
};

long Larger(long a, long b)
{
    return a > b ? a : b;
}

long Smaller(long a, long b)
{
    return a < b ? a : b;
}

// One round from "release joystick" to the answer: 1 accepted, 0 repeat, -1 abandoned.
int Round(Waits& waits, Calibration& c)
{
    Reading centre, a, b, released;
    ConsolePrintf("release joystick\n");
    if (!waits.Pause(3000) || !waits.Read(centre))
        return -1;
    ConsolePrintf("move joystick up / left and press button\n");
    if (!waits.Button(true, a) || !waits.Button(false, released) || !waits.Pause(1000))
        return -1;
    ConsolePrintf("move joystick down / right and press button\n");
    if (!waits.Button(true, b))
        return -1;

    // Whichever corner reads larger gives the positive ranges.
    c.mx = centre.x;
    c.my = centre.y;
    c.pdx = Larger(a.x - c.mx, b.x - c.mx);
    c.ndx = Smaller(a.x - c.mx, b.x - c.mx);
    c.pdy = Larger(a.y - c.my, b.y - c.my);
    c.ndy = Smaller(a.y - c.my, b.y - c.my);
    ConsolePrintf("pdx:%ld ndx:%ld\n", c.pdx, c.ndx);
    ConsolePrintf("pdy:%ld ndy:%ld\n", c.pdy, c.ndy);
    ConsolePrintf("Accept calibration? (y/n)\n");

    // Any answer but Y repeats the calibration, Esc too (the waits of the next round take
    // Esc to abandon it); only a closed window ends it here.
    int key = pPlatform->WaitChar();
    if (pPlatform->quitRequested)
        return -1;
    if (key >= 'a' && key <= 'z')
        key -= 'a' - 'A';
    return key == 'Y' ? 1 : 0;
}

}  // namespace

void CJStickHandler::Install()
{
    if (m_bIsInstalled)
        return;
    m_bIsInstalled = 1;
    ConsolePrintf("---------------------- Joystick Calibration -----------------------\n\n");

    Calibration c;
    int result = -1;
    Waits waits(m_nStick == 0 ? 0 : 1);
    do
        result = Round(waits, c);
    while (result == 0);
    if (result < 0) {
        ConsolePrintf("Calibration abandoned: joystick not calibrated\n");
        m_bIsInstalled = 0;
        return;
    }
    m_nZeroX = c.mx;
    m_nZeroY = c.my;
    m_nPosRangeX = static_cast<float>(std::labs(c.pdx));
    m_nNegRangeX = static_cast<float>(std::labs(c.ndx));
    m_nPosRangeY = static_cast<float>(std::labs(c.pdy));
    m_nNegRangeY = static_cast<float>(std::labs(c.ndy));
}
