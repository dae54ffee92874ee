// check --strict: the course guide's rules for a course that flies well. None of them
// breaks the game; each broken one is a warning.
#include <algorithm>
#include <cmath>
#include <map>

#include "object/brep.h"
#include "object/world.h"
#include "tools/check.h"
#include "tools/course.h"
#include "tools/placement.h"

namespace {

constexpr double HIGHEST_CENTRE = 66.0;  // the opening's centre; the glider must fit below 70
constexpr double LEVEL_TOLERANCE = 1e-3;  // world files hold six decimals
constexpr double START_LEAD = 10.0;       // the stretch ahead of the start that must be clear
constexpr double PI = 3.14159265358979323846;

CVector Opening(const CheckedGate& g)
{
    const CVector a = g.goal->m_vTopLeft, b = g.goal->m_vBottomRight;
    return CVector((a.X + b.X) / 2, (a.Y + b.Y) / 2, (a.Z + b.Z) / 2);
}

double Dot(const CVector& a, const CVector& b)
{
    return static_cast<double>(a.X) * b.X + static_cast<double>(a.Y) * b.Y + static_cast<double>(a.Z) * b.Z;
}

// Upright: c3 is (0, 0, 1); not skewed: c1 is perpendicular to c2.
void CheckFrame(const std::string& file, const CheckedGate& g, int n, Problems& out)
{
    const CVector& c3 = g.sys.c3;
    if (std::fabs(c3.X) > LEVEL_TOLERANCE || std::fabs(c3.Y) > LEVEL_TOLERANCE ||
        std::fabs(c3.Z - 1.0) > LEVEL_TOLERANCE)
        out.Warn(file, g.line, "gate %d is not upright: its c3 is %g,%g,%g, not 0,0,1", n, static_cast<double>(c3.X),
                 static_cast<double>(c3.Y), static_cast<double>(c3.Z));
    const double l1 = std::sqrt(Dot(g.sys.c1, g.sys.c1)), l2 = std::sqrt(Dot(g.sys.c2, g.sys.c2));
    if (l1 > 0 && l2 > 0 && std::fabs(Dot(g.sys.c1, g.sys.c2)) / (l1 * l2) > LEVEL_TOLERANCE) {
        const double angle = std::acos(std::clamp(Dot(g.sys.c1, g.sys.c2) / (l1 * l2), -1.0, 1.0)) * 180 / PI;
        out.Warn(file, g.line, "gate %d is skewed: its c1 and c2 stand %.1f degrees apart, not 90", n, angle);
    }
}

// The posts stand in the ground: every lowest vertex of the gate's look at or under the
// ground beneath it.
void CheckPosts(const std::string& file, const CheckedGate& g, int n, Problems& out)
{
    GateGeometry geometry;
    std::string problem;
    if (!GateGeometryOf(*g.shape, geometry, problem))
        return;
    double worst = 0, wx = 0, wy = 0, depth = 0;
    for (const auto& f : geometry.feet) {
        const CVector v(static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]));
        const CVector foot = g.pos + g.sys * v;
        const double above = foot.Z - static_cast<double>(GroundAt(foot.X, foot.Y));
        if (above > worst) {
            worst = above;
            wx = foot.X;
            wy = foot.Y;
            depth = g.pos.Z - foot.Z;
        }
    }
    if (worst > 0)
        out.Warn(file, g.line,
                 "gate %d: a post ends %.2f above the ground (at %.1f,%.1f): the gate stands more than %.1f over the "
                 "ground under its posts",
                 n, worst, wx, wy, depth);
}

// Gate numbers 1, 2, 3 ... without a gap, and no turn sharper than a right angle where
// the route passes a gate (the first leg comes from the start point).
void CheckRoute(const std::string& file, const std::vector<CheckedGate>& gates, Problems& out)
{
    std::map<int, const CheckedGate*> byNumber;  // the first of each number, as flown
    for (const CheckedGate& g : gates)
        if (g.goal->number >= 0)
            byNumber.emplace(g.goal->number, &g);
    if (byNumber.empty())
        return;
    if (byNumber.begin()->first != 1)
        out.Warn(file, byNumber.begin()->second->line, "the gates are numbered from %d, not from 1",
                 byNumber.begin()->first);
    std::vector<const CheckedGate*> route;
    for (const auto& [number, g] : byNumber) {
        if (!route.empty() && number > route.back()->goal->number + 1)
            out.Warn(file, g->line, "no gate %d: gate %d follows gate %d", route.back()->goal->number + 1, number,
                     static_cast<int>(route.back()->goal->number));
        route.push_back(g);
    }
    CVector previous(0, 0, 0);
    for (size_t i = 0; i + 1 < route.size(); ++i) {
        const CVector here = Opening(*route[i]), next = Opening(*route[i + 1]);
        const double ix = here.X - previous.X, iy = here.Y - previous.Y;
        const double ox = next.X - here.X, oy = next.Y - here.Y;
        previous = here;
        const double li = std::hypot(ix, iy), lo = std::hypot(ox, oy);
        if (li == 0 || lo == 0)
            continue;
        const double turn = std::acos(std::clamp((ix * ox + iy * oy) / (li * lo), -1.0, 1.0)) * 180 / PI;
        if (turn > 90.0 + 1e-6)
            out.Warn(file, route[i]->line, "the route turns %.0f degrees at gate %d (toward gate %d): more than a right "
                     "angle", turn, static_cast<int>(route[i]->goal->number), static_cast<int>(route[i + 1]->goal->number));
    }
}

// The first stretch of every start flown level: no ground at or above the start height
// within 10 units ahead (north). A start already under the ground is a problem of its own.
void CheckStartAhead(const std::string& trn, Problems& out)
{
    const double start = GroundAt(0, 0) + 10.0;
    for (const StartPoint& p : START_POINTS) {
        for (int k = 1; k <= 40 && GroundAt(p.x, 0) <= start; ++k) {
            const float y = static_cast<float>(-START_LEAD * k / 40);
            const double ground = GroundAt(p.x, y);
            if (ground >= start) {
                out.Warn(trn, 0, "the ground %.2f ahead of %s (%.1f,%.2f) rises to %.2f, the start height %.2f or "
                         "above: the glider flies into it",
                         -static_cast<double>(y), p.who, static_cast<double>(p.x), static_cast<double>(y), ground, start);
                break;
            }
        }
    }
}

}  // namespace

void CheckStrict(const std::string& trnFile, const std::string& objFile, bool haveTerrain,
                 const std::vector<CheckedGate>& gates, Problems& out)
{
    if (haveTerrain)
        CheckStartAhead(trnFile, out);
    for (const CheckedGate& g : gates) {
        const int n = static_cast<int>(g.goal->number);
        const CVector centre = Opening(g);
        if (centre.Z > HIGHEST_CENTRE)
            out.Warn(objFile, g.line, "gate %d stands at height %.2f, above 66: a glider through its upper half meets "
                     "the ceiling at 70", n, static_cast<double>(centre.Z));
        CheckFrame(objFile, g, n, out);
        if (haveTerrain)
            CheckPosts(objFile, g, n, out);
    }
    CheckRoute(objFile, gates, out);
}
