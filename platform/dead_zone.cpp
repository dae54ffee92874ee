/*
 * Rescales an axis reading about the centre in integer arithmetic, giving each side its own travel
 * because the negative side is one step longer.
 */
#include "platform/dead_zone.h"

#include <cstdlib>

int ApplyDeadZone(int v, int percent)
{
    if (percent <= 0)
        return v;
    if (percent >= 100)
        return 0;
    const int travel = v < 0 ? 32768 : 32767;  // to the end on this side
    const int zone = travel * percent / 100;
    const int from = std::abs(v);
    if (from <= zone)
        return 0;
    // At 10 percent a reading of 20000 has zone 3276 and becomes 16724 * 32767 / 29491 = 18581;
    // the product can pass 32 bits, hence the long long.
    const int stretched = static_cast<int>(static_cast<long long>(from - zone) * travel / (travel - zone));
    return v < 0 ? -stretched : stretched;
}
