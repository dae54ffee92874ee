#include "handler/kbdhandler.h"

#include "handler/keyboard.h"

namespace {

struct KeySet {
    int pitchUp, pitchDown, thrustUp, thrustDown, headingLeft, headingRight;
};

// Keyboard 1: cursor keys (or keypad 2 4 6 8), / and . ; Keyboard 2: F R X Z D G.
constexpr KeySet KEYBOARD1{0x50, 0x48, 0x35, 0x34, 0x4B, 0x4D};
constexpr KeySet KEYBOARD2{0x21, 0x13, 0x2D, 0x2C, 0x20, 0x22};

// A key code outside the table is never held.
bool Held(int key)
{
    return key >= 0 && key < 128 && bKeyPressed[key] != 0;
}

// The first key of a pair wins when both are held.
float Axis(int first, float firstValue, int second)
{
    if (Held(first))
        return firstValue;
    if (Held(second))
        return -firstValue;
    return 0.0f;
}

}  // namespace

CKbdHandler::CKbdHandler(const char* name, int unit, CHandler* link)
{
    SetName(name);
    m_pLink = link;
    const KeySet& keys = unit == 0 ? KEYBOARD1 : KEYBOARD2;
    m_nPitchUpKey = keys.pitchUp;
    m_nPitchDownKey = keys.pitchDown;
    m_nThrustUpKey = keys.thrustUp;
    m_nThrustDownKey = keys.thrustDown;
    m_nHeadingLeftKey = keys.headingLeft;
    m_nHeadingRightKey = keys.headingRight;
    m_bIsInstalled = 0;
}

int CKbdHandler::GetControl(float& heading, float& pitch, float& thrust)
{
    heading = Axis(m_nHeadingLeftKey, -1.0f, m_nHeadingRightKey);
    pitch = Axis(m_nPitchUpKey, 1.0f, m_nPitchDownKey);
    thrust = Axis(m_nThrustUpKey, 1.0f, m_nThrustDownKey);
    return 0;
}

// The keyboard needs no set-up.
void CKbdHandler::Install() {}
