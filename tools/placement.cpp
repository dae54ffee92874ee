#include "tools/placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "object/brep.h"
#include "voxel/map.h"

namespace {

constexpr double LEAD = 15.0;        // the way in and out of a gate
constexpr double LINE_CLEAR = 4.5;   // the centre's room over the ground along it
constexpr double SPAN_MARGIN = 0.2;  // ground just beside the opening counts as under it
constexpr double PI = 3.14159265358979323846;

double Ground(double x, double y)
{
    return GetGroundCell(x, y) / 1024.0;
}

// n + 1 values from a to b, the step rounded to fit (halves to even, so the same
// values come out wherever the rules are run).
int Steps(double a, double b, double step)
{
    return static_cast<int>(std::nearbyint((b - a) / step));
}
double StepValue(double a, double b, int n, int k)
{
    return a + (b - a) * k / n;
}

// A placement being tried: where, which way, and how high it must stand.
struct Candidate {
    double x, y, dx, dy;
};

// The lowest height of the gate's origin at c: the opening `clear` over the highest
// ground under it and the centre LINE_CLEAR over the ground before and behind it, and
// the centre never below the waypoint's own lowest height. Gives up (returns a value above
// `giveUp`) as soon as the ground seen already rules the candidate out.
double NeededHeight(const Waypoint& wp, const Candidate& c, const GateGeometry& g, double giveUp,
                    double* underOpening = nullptr)
{
    const double c1x = c.dy, c1y = -c.dx;  // the model's X axis: the flyer's left
    const double mid = 0.5 * (g.left + g.right);
    const double bx = c.x + mid * c1x + g.depth * c.dx, by = c.y + mid * c1y + g.depth * c.dy;
    const double lo = g.left - mid - SPAN_MARGIN, hi = g.right - mid + SPAN_MARGIN;
    const int ns = Steps(lo, hi, 0.2);
    const double hmid = 0.5 * (g.bottom + g.top);
    const int nl = Steps(-LEAD, LEAD, 1.0);
    // A few of the points below first: most candidates of a fit are ruled out by one of
    // them, long before the whole opening and lead are sampled. Each is one of the samples,
    // so the height of a candidate that stays in is the same.
    double probe = -1e30;
    for (const int k : {0, ns / 2, ns}) {
        const double s = StepValue(lo, hi, ns, k);
        probe = std::max(probe, Ground(bx + s * c1x, by + s * c1y));
    }
    if (probe - g.bottom + wp.clear > giveUp)
        return probe - g.bottom + wp.clear;
    probe = -1e30;
    for (const int k : {0, nl / 2, nl}) {
        const double t = StepValue(-LEAD, LEAD, nl, k);
        probe = std::max(probe, Ground(bx + t * c.dx, by + t * c.dy));
    }
    if (probe + LINE_CLEAR - hmid > giveUp)
        return probe + LINE_CLEAR - hmid;

    double span = -1e30;
    for (int k = 0; k <= ns; ++k) {
        const double s = StepValue(lo, hi, ns, k);
        for (const double t : {-0.5, 0.0, 0.5}) {
            span = std::max(span, Ground(bx + s * c1x + t * c.dx, by + s * c1y + t * c.dy));
        }
        if (span - g.bottom + wp.clear > giveUp)
            return span - g.bottom + wp.clear;
    }
    if (underOpening)
        *underOpening = span;
    double line = -1e30;
    for (int k = 0; k <= nl; ++k) {
        const double t = StepValue(-LEAD, LEAD, nl, k);
        for (const double s : {-1.0, 0.0, 1.0})
            line = std::max(line, Ground(bx + t * c.dx + s * c1x, by + t * c.dy + s * c1y));
        if (line + LINE_CLEAR - hmid > giveUp)
            return line + LINE_CLEAR - hmid;
    }
    return std::max({span - g.bottom + wp.clear, line + LINE_CLEAR - hmid, wp.z - hmid});
}

// Within the waypoint's fit: every place on a grid of one unit and turns of up to 30
// degrees either way in steps of 5; the lowest wins, and of equal heights the one
// nearest the waypoint and least turned.
Candidate Fit(const Waypoint& wp, double dx, double dy, const GateGeometry& g)
{
    Candidate best{wp.x, wp.y, dx, dy};
    const double r = wp.fit;
    if (r == 0)
        return best;
    double bestHeight = NeededHeight(wp, best, g, 1e30), bestCost = 0.0;
    const double base = std::atan2(dy, dx);
    const int n = Steps(-r, r, 1.0);
    for (int i = 0; i <= n; ++i) {
        const double ox = StepValue(-r, r, n, i);
        for (int j = 0; j <= n; ++j) {
            const double oy = StepValue(-r, r, n, j);
            const double off = std::hypot(ox, oy);
            if (off > r)
                continue;
            for (int turn = -30; turn <= 30; turn += 5) {
                const double a = base + turn * (PI / 180.0);
                const Candidate c{wp.x + ox, wp.y + oy, std::cos(a), std::sin(a)};
                const double cost = off + std::abs(turn) / 10.0;
                const double h = NeededHeight(wp, c, g, bestHeight);
                if (h < bestHeight || (h == bestHeight && cost < bestCost)) {
                    best = c;
                    bestHeight = h;
                    bestCost = cost;
                }
            }
        }
    }
    return best;
}

bool Unit(double& x, double& y)
{
    const double n = std::hypot(x, y);
    if (!(n > 1e-9))
        return false;
    x /= n;
    y /= n;
    return true;
}

}  // namespace

bool GateGeometryOf(const CBRep& shape, GateGeometry& g, std::string& problem)
{
    const CLook* k = shape.m_pLookList;
    if (!k || k->m_nVertNum < 2) {
        problem = std::string("gate shape \"") + shape.m_sName + "\" shows no look with an opening";
        return false;
    }
    const CVector tl = k->m_pVertList[0].m_vCorner, br = k->m_pVertList[k->m_nVertNum - 1].m_vCorner;
    g.left = std::min(tl.X, br.X);
    g.right = std::max(tl.X, br.X);
    g.depth = 0.5 * (static_cast<double>(tl.Y) + br.Y);
    g.bottom = std::min(tl.Z, br.Z);
    g.top = std::max(tl.Z, br.Z);
    if (g.right - g.left < 0.5 || g.top - g.bottom < 0.5) {
        problem = std::string("gate shape \"") + shape.m_sName + "\": its opening has no width or height";
        return false;
    }
    float lowest = k->m_pVertList[0].m_vCorner.Z;
    for (int32_t i = 0; i < k->m_nVertNum; ++i)
        lowest = std::min(lowest, k->m_pVertList[i].m_vCorner.Z);
    g.feet.clear();
    for (int32_t i = 0; i < k->m_nVertNum; ++i) {
        const CVector v = k->m_pVertList[i].m_vCorner;
        if (v.Z == lowest)
            g.feet.push_back({v.X, v.Y, v.Z});
    }
    return true;
}

bool RouteDirection(const std::vector<Waypoint>& route, size_t i, double& dx, double& dy, std::string& problem)
{
    const Waypoint& here = route[i];
    if (here.hasHeading) {
        const double a = here.heading * 2 * PI / 2560;
        dx = std::sin(a);
        dy = -std::cos(a);
        return true;
    }
    const double px = i > 0 ? route[i - 1].x : 0.0, py = i > 0 ? route[i - 1].y : 0.0;
    double ix = here.x - px, iy = here.y - py;
    if (!Unit(ix, iy)) {
        problem = i > 0 ? "waypoint on the previous one: the leg to it has no direction (move it, or give heading=H)"
                        : "waypoint on the start point: the leg to it has no direction (move it, or give heading=H)";
        return false;
    }
    dx = ix;
    dy = iy;
    if (i + 1 == route.size())
        return true;
    double ox = route[i + 1].x - here.x, oy = route[i + 1].y - here.y;
    if (!Unit(ox, oy)) {
        problem = "the next waypoint lies on this one: the leg from it has no direction";
        return false;
    }
    dx = ix + ox;
    dy = iy + oy;
    if (!Unit(dx, dy)) {
        problem = "the route turns straight back here: give the gate heading=H";
        return false;
    }
    return true;
}

PlacedGate PlaceGate(const Waypoint& wp, double dx, double dy, const GateGeometry& g)
{
    const Candidate c = Fit(wp, dx, dy, g);
    PlacedGate p;
    p.x = c.x;
    p.y = c.y;
    p.dx = c.dx;
    p.dy = c.dy;
    p.z = NeededHeight(wp, c, g, 1e30, &p.underOpening);
    const double c1x = c.dy, c1y = -c.dx;
    p.postsInGround = 1e30;
    for (const auto& f : g.feet) {
        const double fx = p.x + f[0] * c1x + f[1] * c.dx, fy = p.y + f[0] * c1y + f[1] * c.dy;
        p.postsInGround = std::min(p.postsInGround, Ground(fx, fy) - (p.z + f[2]));
    }
    char text[200];
    if (p.z + g.top > GATE_CEILING - 1.0) {
        snprintf(text, sizeof text, "needs height %.1f, above %.1f: its opening would reach the ceiling at 70", p.z,
                 GATE_CEILING - 1.0 - g.top);
        p.problem = text;
    } else if (p.postsInGround < 0) {
        snprintf(text, sizeof text, "at height %.1f its posts end %.1f above the ground", p.z, -p.postsInGround);
        p.problem = text;
    }
    return p;
}
