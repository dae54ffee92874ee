// Where a gate stands on a course: the placement rules of the course designer's guide,
// used by "kalven-tool gates" (and through it by scripts/make_courses.py).
#pragma once

#include <array>
#include <string>
#include <vector>

class CBRep;

// What the rules need of a gate shape, in model coordinates (X to the flyer's left, Y
// ahead, Z up): the opening between its shown look's first and last vertex, and the
// lowest vertices, where the posts end.
struct GateGeometry {
    double left = 0, right = 0;   // the opening's X extent, lower and upper end
    double depth = 0;             // its Y
    double bottom = 0, top = 0;   // its lower and upper edge
    std::vector<std::array<double, 3>> feet;
};

// Called by gates and check --strict: the geometry of a gate shape. False with a
// message when the shape shows no look or an opening without width or height.
bool GateGeometryOf(const CBRep& shape, GateGeometry& g, std::string& problem);

// One waypoint of a route: a gate goes there.
struct Waypoint {
    int line = 0;                 // in the waypoint file
    double x = 0, y = 0;          // world units
    double clear = 2.0;           // the opening's lower edge over the highest ground under it
    double fit = 0;               // the gate may move up to this far to stand lower
    double z = 0;                 // lowest height of the gate's centre
    bool hasHeading = false;
    double heading = 0;           // angle units: 0 flies toward -Y, 640 toward +X
};

// Called by gates: the unit direction through waypoint i: along the bisector of the
// leg that comes in (from the start at the origin, for the first) and the leg that goes
// on, or the waypoint's own heading. False with a message where there is none (a leg
// of no length, a route that turns straight back).
bool RouteDirection(const std::vector<Waypoint>& route, size_t i, double& dx, double& dy, std::string& problem);

// A gate as placed: origin, direction through it, and what stands in its way.
struct PlacedGate {
    double x = 0, y = 0, z = 0;
    double dx = 0, dy = 0;        // the model's Y axis (c2); c1 = (dy, -dx), the flyer's left
    double underOpening = 0;      // the highest ground under the opening
    double postsInGround = 0;     // how deep the shallowest post stands in the ground
    std::string problem;          // why it cannot stand there; empty when it can
};

// The ceiling of the flight model; a gate's opening must end a unit below it.
constexpr double GATE_CEILING = 70.0;

// Called by gates for each waypoint, on the generated map: the gate facing (dx, dy),
// moved and turned within the waypoint's fit to where it can stand lowest, then raised
// until the opening clears the ground under it by the waypoint's clearance and its
// centre clears the ground of the 15 units before and behind it by 4.5.
PlacedGate PlaceGate(const Waypoint& wp, double dx, double dy, const GateGeometry& g);
