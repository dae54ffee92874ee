#include <gtest/gtest.h>

#include <cstdint>

#include "platform/null_platform.h"
#include "platform/scripted/scripted_platform.h"
#include "timer/timer.h"

namespace {

TEST(Timer, NoTimePassesBetweenEqualStamps)
{
    for (uint32_t s : {0u, 1u, 65535u, 65536u, 1193182u, 0x80000000u, 0xFFFFFFFFu})
        EXPECT_EQ(ElapsedTime(s, s), 0.0f) << s;
}

TEST(Timer, OneSecondOfClocks)
{
    const float t = ElapsedTime(0, 1193182);
    // 1193182 / 1193181.667 = 1.00000028 s; as a float that is the value two steps above 1.
    EXPECT_NEAR(t, 1.0000003, 1e-7);
    EXPECT_EQ(t, 1.0f + 0x1p-22f);
    EXPECT_EQ(ElapsedTime(1000, 1000 + 1193182), t);  // only the difference counts
}

TEST(Timer, StampsWrapAround)
{
    const float wrapped = ElapsedTime(0xFFFFFFF0u, 16u);
    EXPECT_EQ(wrapped, ElapsedTime(0, 32));  // 32 units
    EXPECT_NEAR(wrapped, 26.8e-6, 0.05e-6);
    // A stop just before the start is almost a whole wrap, about 3599.6 s, never negative.
    EXPECT_NEAR(ElapsedTime(1, 0), 3599.592f, 0.001f);
}

TEST(Timer, ReadTimerTakesThePlatformsClock)
{
    ScriptedPlatform platform;  // its clock stands wherever the test puts it
    pPlatform = &platform;
    platform.clock = 0xFFFFFF00u;
    const uint32_t first = ReadTimer();
    platform.clock += 1193182u;  // one second later, past the wrap
    const uint32_t second = ReadTimer();
    pPlatform = &nullPlatform;
    EXPECT_EQ(first, 0xFFFFFF00u);
    EXPECT_EQ(second, 1193182u - 0x100u);
    EXPECT_EQ(ElapsedTime(first, second), ElapsedTime(0, 1193182));
}

}  // namespace
