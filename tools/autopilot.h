// A careful pilot for headless test flights. For each gate it picks a clear approach line
// in front of the opening, flies to the line's far end high enough to clear the ground
// on the way, slows down there, turns onto the line at the opening's height and flies
// through. The glider can hover (wanted speed 0), so every stop is safe.
#pragma once

#include "handler/handler.h"
#include "object/vector.h"

class CGoal;
class CPlayer;

class CAutopilot : public CHandler {
public:
    CPlayer* m_pPlayer = nullptr;  // the glider it flies; set after the glider is made
    float m_nCruise = 30.0f;       // forward speed between gates, world units per second
    // No name: the autopilot never appears in the menu, and a name would be allocated.

    // Called by the glider's flight model once per step: steer, climb and thrust values.
    int GetControl(float& heading, float& pitch, float& thrust) override;

private:
    // The way through one gate, worked out when the gate becomes the next one.
    struct Approach {
        const CGoal* gate = nullptr;
        float cx = 0, cy = 0;  // middle of the opening
        float nx = 0, ny = 0;  // unit vector from the opening out along the approach line
        float length = 0;      // clear length of the approach line
        float z = 0;           // height to fly through at
        bool onLine = false;   // on the approach line, flying in
    };
    Approach m_approach;

    void PlanApproach(const CGoal* gate);
};
