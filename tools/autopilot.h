// A pilot for headless test flights, at a careful or a racing pace. For each gate it picks a clear approach line
// in front of the opening, flies to the line's far end high enough to clear the ground
// on the way, slows down there, turns onto the line at the opening's height and flies
// through. The glider can hover (wanted speed 0), so every stop is safe.
#pragma once

#include "handler/handler.h"
#include "object/vector.h"

class CGoal;
class CPlayer;

// How fast a pilot flies, world units per second: the careful one gives a designer a safe
// reference time, the racing one a fast one.
struct PilotPace {
    float cruise;      // between gates
    float line;        // along the approach line and through the gate
    float sharpTurn;   // while more than 45 degrees off its heading
    float turn;        // while more than 17 degrees off
    float climb;       // while more than 1.5 units too low
    bool anticipate;   // slows down on the approach line for the turn after the gate
};
// Both stop to turn onto an approach line they do not meet straight: a glider can brake
// to hover, but its wanted speed changes by at most 40 a second, so it cannot brake harder
// than 25 a second squared and still turn in where the line begins.
constexpr PilotPace CAREFUL_PILOT{30.0f, 20.0f, 3.0f, 10.0f, 4.0f, false};
constexpr PilotPace RACING_PILOT{60.0f, 40.0f, 5.0f, 20.0f, 12.0f, true};

class CAutopilot : public CHandler {
public:
    CPlayer* m_pPlayer = nullptr;  // the glider it flies; set after the glider is made
    PilotPace m_pace = CAREFUL_PILOT;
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
        float exitSpeed = 0;   // the most speed that still makes the turn after the gate
    };
    Approach m_approach;

    void PlanApproach(const CGoal* gate);
};
