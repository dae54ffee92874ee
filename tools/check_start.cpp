// The ground at the start positions of the gliders.
#include "tools/check.h"
#include "tools/course.h"

const StartPoint START_POINTS[3] = {
    {0.0f, "player one's start in one-player flights"},
    {2.5f, "player one's start in two-player flights"},
    {-2.5f, "player two's start (two-player flights only)"},
};

void CheckStart(const std::string& trn, Problems& out)
{
    // One height, taken at the origin, serves all three starts: with ground 20 there it is 30, so
    // ground of 31 at x 2.5 is a problem, while ground at exactly 30 is not.
    const float start = GroundAt(0, 0) + 10.0f;
    for (const StartPoint& p : START_POINTS) {
        const float ground = GroundAt(p.x, 0);
        if (ground > start)
            out.Add(trn, 0, "the ground under %s (%.1f,0) lies at %.2f, above the start height %.2f: that glider "
                    "crashes at once", p.who, static_cast<double>(p.x), static_cast<double>(ground),
                    static_cast<double>(start));
    }
}
