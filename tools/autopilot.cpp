#include "tools/autopilot.h"

#include <algorithm>
#include <cmath>

#include "object/player.h"
#include "object/world.h"
#include "tools/course.h"

namespace {

constexpr float TURN = 2560.0f;                 // angle units of a full turn
constexpr double UNIT = 0.002454369260617026;  // radians per angle unit
constexpr float FULL_TURN_RATE = 853.3333f;     // angle units per second at full deflection
constexpr float CEILING = 69.0f;                // a unit below the flight model's 70
constexpr float MAX_APPROACH = 25.0f;           // longest approach line looked for

// Heading (angle units) of the direction (dx, dy): heading 0 flies toward -Y and a
// growing heading turns toward +X.
float HeadingOf(float dx, float dy)
{
    const float a = static_cast<float>(std::atan2(dx, -dy) / UNIT);
    return a < 0 ? a + TURN : a;
}

// An angle difference brought into -1280 .. 1280.
float Wrap(float a)
{
    while (a > TURN / 2)
        a -= TURN;
    while (a < -TURN / 2)
        a += TURN;
    return a;
}

// The highest ground under the strip `half` units either side of the segment.
float GroundAlong(float x0, float y0, float x1, float y1, float half)
{
    const float len = std::hypot(x1 - x0, y1 - y0);
    // Steps of half a unit, at most once around the map (a hostile gate may lie anywhere).
    const int steps = std::max(1, static_cast<int>(std::ceil(std::min(len, 1024.0f) / 0.5f)));
    const float px = len > 1e-4f ? -(y1 - y0) / len : 0.0f, py = len > 1e-4f ? (x1 - x0) / len : 0.0f;
    float ground = -1e9f;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        const float x = x0 + t * (x1 - x0), y = y0 + t * (y1 - y0);
        for (const float o : {-half, 0.0f, half})
            ground = std::max(ground, GroundAt(x + o * px, y + o * py));
    }
    return ground;
}

}  // namespace

void CAutopilot::PlanApproach(const CGoal* gate)
{
    const CVector tl = gate->m_vTopLeft, br = gate->m_vBottomRight;
    const CVector pos = m_pPlayer->m_vPosition;
    Approach a;
    a.gate = gate;
    a.cx = 0.5f * (tl.X + br.X);
    a.cy = 0.5f * (tl.Y + br.Y);
    const float bottom = std::min(tl.Z, br.Z), top = std::max(tl.Z, br.Z);
    float ux = tl.X - br.X, uy = tl.Y - br.Y;
    const float width = std::hypot(ux, uy);
    if (width > 1e-3f) {
        ux /= width;
        uy /= width;
    } else {
        ux = 1;
        uy = 0;
    }
    const float half = std::clamp(0.5f * width - 0.5f, 0.3f, 1.5f);
    // Either side of the opening will do; the glider's own side first.
    const float own = (pos.X - a.cx) * -uy + (pos.Y - a.cy) * ux >= 0 ? 1.0f : -1.0f;
    a.length = -1;
    for (const float side : {own, -own}) {
        const float nx = -uy * side, ny = ux * side;
        for (float len = MAX_APPROACH; len >= 3.0f && len > a.length; len -= 1.0f) {
            const float need = GroundAlong(a.cx, a.cy, a.cx + nx * len, a.cy + ny * len, half) + 0.8f;
            if (need > top - 0.4f)
                continue;
            a.length = len;
            a.nx = nx;
            a.ny = ny;
            a.z = std::clamp(std::max(0.5f * (bottom + top), need), bottom + 0.4f, top - 0.4f);
            break;
        }
    }
    if (a.length < 0) {  // no clear approach: try the glider's side all the same
        a.length = 3.0f;
        a.nx = -uy * own;
        a.ny = ux * own;
        a.z = 0.5f * (bottom + top);
    }
    a.z = std::min(a.z, CEILING);
    // The gate flown after this one, as the flight model picks it: how sharp the turn
    // there is, and so how fast the glider may leave this one.
    const CGoal* next = nullptr;
    for (const CGoal* g = pAllGoals; g; g = g->m_pLink)
        if (g->number > gate->number && (!next || g->number < next->number))
            next = g;
    a.exitSpeed = m_pace.cruise;
    if (next) {
        const float nx = 0.5f * (next->m_vTopLeft.X + next->m_vBottomRight.X) - a.cx;
        const float ny = 0.5f * (next->m_vTopLeft.Y + next->m_vBottomRight.Y) - a.cy;
        const float turn = std::fabs(Wrap(HeadingOf(nx, ny) - HeadingOf(-a.nx, -a.ny)));
        a.exitSpeed = turn > 320.0f ? m_pace.sharpTurn : (turn > 120.0f ? m_pace.turn : m_pace.cruise);
    }
    m_approach = a;
}

int CAutopilot::GetControl(float& heading, float& pitch, float& thrust)
{
    heading = pitch = thrust = 0;
    CPlayer* p = m_pPlayer;
    if (!p)
        return 0;
    const CVector pos = p->m_vPosition, vel = p->m_vVelocity;
    const float speed = std::hypot(vel.X, vel.Y);

    float wantHeading = p->m_nHeading, wantZ = 68.0f, wantSpeed = 0.0f;  // done: hover up high
    if (p->goal) {
        if (p->goal != m_approach.gate)
            PlanApproach(p->goal);
        Approach& a = m_approach;
        const float ax = a.cx + a.nx * a.length, ay = a.cy + a.ny * a.length;
        const float dx = pos.X - a.cx, dy = pos.Y - a.cy;
        const float along = dx * a.nx + dy * a.ny, lat = dx * -a.ny + dy * a.nx;
        const float inbound = HeadingOf(-a.nx, -a.ny);
        if (a.onLine && (along < -1.5f || along > a.length + 4.0f || std::fabs(lat) > 3.0f))
            a.onLine = false;  // missed it, or drifted off: back to the line's far end
        if (!a.onLine) {
            const float dA = std::hypot(ax - pos.X, ay - pos.Y);
            const bool aligned = std::fabs(Wrap(p->m_nHeading - inbound)) < 60.0f;
            if (dA < 2.5f) {
                // At the far end: stop unless already lined up, turn in, settle the height.
                wantHeading = inbound;
                wantZ = a.z;
                if (aligned && std::fabs(pos.Z - a.z) < 0.8f)
                    a.onLine = true;
            } else {
                wantHeading = HeadingOf(ax - pos.X, ay - pos.Y);
                const bool straightIn = std::fabs(Wrap(wantHeading - inbound)) < 100.0f;
                wantSpeed = straightIn ? m_pace.cruise : std::min(m_pace.cruise, std::sqrt(50.0f * dA));
                const float margin = 0.8f + 1.2f * std::min(1.0f, dA / 6.0f);
                wantZ = std::max(a.z, GroundAlong(pos.X, pos.Y, ax, ay, 1.5f) + margin);
            }
        }
        if (a.onLine) {
            // Pursue a point a few units further along the line: it pulls the glider onto it.
            const float ahead = along - 6.0f;
            wantHeading = HeadingOf(a.cx + a.nx * ahead - pos.X, a.cy + a.ny * ahead - pos.Y);
            wantSpeed = std::max(m_pace.line, std::min(speed, m_pace.cruise));
            if (m_pace.anticipate)  // braking at 25 units a second squared from here on
                wantSpeed = std::min(wantSpeed, std::sqrt(a.exitSpeed * a.exitSpeed + 50.0f * std::max(0.0f, along)));
            wantZ = a.z;
        }
    }

    const float err = Wrap(wantHeading - p->m_nHeading);
    if (std::fabs(err) > 320.0f)
        wantSpeed = std::min(wantSpeed, m_pace.sharpTurn);  // more than 45 degrees off: turn nearly on the spot
    else if (std::fabs(err) > 120.0f)
        wantSpeed = std::min(wantSpeed, m_pace.turn);
    if (wantZ - pos.Z > 1.5f)
        wantSpeed = std::min(wantSpeed, m_pace.climb);  // climb first

    // Whatever the plan, never into the ground of the next moments of flight.
    const float fx = speed > 0.5f ? vel.X / speed : 0.0f, fy = speed > 0.5f ? vel.Y / speed : 0.0f;
    float reach = std::max(2.0f, 0.7f * speed);
    if (p->goal && m_approach.onLine) {
        // On the line only the ground up to the opening counts: a rise behind the gate
        // would lift the glider over the opening.
        const float along = (pos.X - m_approach.cx) * m_approach.nx + (pos.Y - m_approach.cy) * m_approach.ny;
        reach = std::min(reach, std::max(along + 1.0f, 0.5f));
    }
    const float ahead = GroundAlong(pos.X, pos.Y, pos.X + fx * reach, pos.Y + fy * reach, 0.5f);
    if (ahead + 0.6f > pos.Z) {
        wantZ = std::max(wantZ, ahead + 1.5f);
        wantSpeed = std::min(wantSpeed, 3.0f);
    }
    wantZ = std::min(wantZ, CEILING);

    heading = std::clamp((4.0f * err - 1.3f * p->m_nRotation) / FULL_TURN_RATE, -1.0f, 1.0f);
    pitch = std::clamp((4.0f * (wantZ - pos.Z) - 0.75f * vel.Z) / 40.0f, -1.0f, 1.0f);
    thrust = std::clamp((wantSpeed - p->m_nWantedVel) / 5.0f, -1.0f, 1.0f);
    return 0;
}
