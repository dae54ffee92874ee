#include "handler/jstick.h"

#include <cstdint>

#include "platform/input_tap.h"
#include "platform/platform.h"

namespace {

// The platform knows two sticks; any stick number but 0 means the second.
int PlatformStick(int nStick)
{
    return nStick == 0 ? 0 : 1;
}

struct Reading {
    long x = 0, y = 0;
    bool button = false;
};

bool ReadStick(int nStick, Reading& r)
{
    uint16_t x = 0, y = 0;
    bool button = false;
    const bool ok = pPlatform->ReadJoystick(PlatformStick(nStick), x, y, button);
    if (pInputTap)
        pInputTap->Joystick(ok, x, y, button);
    if (!ok)
        return false;
    r.x = x;
    r.y = y;
    r.button = button;
    return true;
}

}  // namespace

CJStickHandler::CJStickHandler(const char* name, int nStick, CHandler* link)
{
    SetName(name);
    m_nStick = nStick;
    m_pLink = link;
    m_bIsInstalled = 0;
}

int CJStickHandler::IsJStickPressed()
{
    Reading r;
    return ReadStick(m_nStick, r) && r.button ? 1 : 0;
}

void CJStickHandler::GetJStickCoord(long* x, long* y)
{
    Reading r;
    if (!ReadStick(m_nStick, r)) {
        r.x = m_nZeroX;
        r.y = m_nZeroY;
    }
    *x = r.x;
    *y = r.y;
}

float CJStickHandler::MapJStickCoord(long delta, float negRange, float posRange)
{
    // A side the stick never reached in calibration has range 0: any deflection toward
    // it is a full one, and no deflection is none (rather than 0 / 0).
    if (delta < 0) {
        if (!(negRange > 0.0f))
            return -1.0f;
        const float v = static_cast<float>(delta) / negRange;
        return v < -1.0f ? -1.0f : v;
    }
    if (delta == 0)
        return 0.0f;
    if (!(posRange > 0.0f))
        return 1.0f;
    const float v = static_cast<float>(delta) / posRange;
    return v > 1.0f ? 1.0f : v;
}

int CJStickHandler::GetControl(float& heading, float& pitch, float& thrust)
{
    heading = pitch = thrust = 0.0f;
    if (!m_bIsInstalled)
        return 0;
    const int pressed = IsJStickPressed();  // the button before the position
    long x, y;
    GetJStickCoord(&x, &y);
    heading = MapJStickCoord(x - m_nZeroX, m_nNegRangeX, m_nPosRangeX);
    if (pressed)
        thrust = MapJStickCoord(m_nZeroY - y, m_nPosRangeY, m_nNegRangeY);
    else
        pitch = MapJStickCoord(y - m_nZeroY, m_nNegRangeY, m_nPosRangeY);
    return 0;
}
