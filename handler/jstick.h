// The joystick handler: sideways steers, forward and back pitches, or with the button
// held sets the thrust. Calibrated once per run on the text screen.
#pragma once

#include "handler/handler.h"

class CJStickHandler : public CHandler {
public:
    long m_nZeroX = 0;          // x reading with the stick released
    long m_nZeroY = 0;          // y reading with the stick released
    float m_nPosRangeX = 0;     // largest deflections seen in calibration, as magnitudes
    float m_nNegRangeX = 0;
    float m_nPosRangeY = 0;
    float m_nNegRangeY = 0;
    int m_nStick = 0;           // 0: the first joystick

    CJStickHandler(const char* name, int nStick, CHandler* link);

    // Called by GetControl and the calibration: 1 while the button is down, else 0
    // (also when no stick answers).
    int IsJStickPressed();
    // Called by GetControl: the raw readings, larger to the right and toward the player.
    // With no stick answering, the centre, so a lost stick steers nowhere.
    void GetJStickCoord(long* x, long* y);
    // Called by GetControl: a deflection from the centre scaled by the range of its side,
    // clamped to -1..+1; 0 for no deflection, whatever the range.
    float MapJStickCoord(long delta, float negRange, float posRange);

    // Called by each move of a player: heading, then pitch or (button held) thrust.
    // All three 0 while not calibrated.
    int GetControl(float& heading, float& pitch, float& thrust) override;
    // Called at every flight start: the calibration, the first time only. Esc (or closing
    // the window) abandons it and leaves the stick uncalibrated, to be tried next flight.
    void Install() override;
};
