// The keyboard handlers: two key sets, so two players can share one keyboard.
#pragma once

#include "handler/handler.h"

class CKbdHandler : public CHandler {
public:
    int m_nPitchUpKey = 0;
    int m_nPitchDownKey = 0;
    int m_nThrustUpKey = 0;
    int m_nThrustDownKey = 0;
    int m_nHeadingLeftKey = 0;
    int m_nHeadingRightKey = 0;

    // unit 0: Keyboard 1's keys (cursor keys, / and .); any other unit: Keyboard 2's.
    CKbdHandler(const char* name, int unit, CHandler* link);

    // Called by each move of a player: the held keys of this set as control values.
    int GetControl(float& heading, float& pitch, float& thrust) override;
    void Install() override;

    // Called by the menu and the hall of fame outside flights: waits for a key stroke
    // and returns its scan code.
    char GetScanCode();
};
