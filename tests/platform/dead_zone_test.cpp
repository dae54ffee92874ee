/*
 * Checks how a signed 16-bit reading is mapped once a percentage around the centre is cut out,
 * first at chosen points, then over the full range.
 */
#include <gtest/gtest.h>

#include "platform/dead_zone.h"

namespace {

TEST(DeadZone, ReadingsWithinItAreCentredTheRestStretchedToTheEnds)
{
    // At 50 percent the zone ends near 16383; 24575 lies halfway from there to 32767 and so reads
    // 16383.
    const struct Case {
        int percent, v, read;
    } cases[] = {
        {0, 1, 1},  {0, -32768, -32768}, {0, 32767, 32767}, {0, 1000, 1000},  // none: as read
        {10, 3276, 0},  {10, -3276, 0},   {10, 0, 0},                         // inside: centred
        {10, 3277, 1},  {10, -3277, -1},                                      // just beyond: small
        {10, 32767, 32767}, {10, -32768, -32768},                             // the ends stay
        {50, 24575, 16383}, {50, -16384, 0},
        {100, 32767, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyDeadZone(c.v, c.percent), c.read) << c.percent << "% of " << c.v;
}

TEST(DeadZone, ReadingsGrowSteadilyAcrossTheEdge)
{
    // At 20 percent the other 80 are stretched over the full range, a slope of about 1.25.
    int last = ApplyDeadZone(-32768, 20);
    for (int v = -32767; v <= 32767; ++v) {
        const int r = ApplyDeadZone(v, 20);
        ASSERT_GE(r, last) << v;
        ASSERT_LE(r - last, 2) << v;  // a step of the raw reading, slightly stretched
        last = r;
    }
}

}  // namespace
