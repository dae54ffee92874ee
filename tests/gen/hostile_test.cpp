// Height-transformation files that are not what a course designer writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <string>

#include "gen/generate.h"
#include "gen/heighttrans.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

const std::string HEADER = "10 1 0 100 100 80 70 50 70 100 0 6 4 5 6 6 5 6\n";

class GenHostile : public CQuietGenerator {
protected:
    std::string Put(const std::string& contents) { return dir.Write("h.TRN", contents); }
    void Load(const std::string& contents) { loadheighttrans(Put(contents).c_str()); }

    CScratchDir dir;
};

TEST_F(GenHostile, NumbersBeyondThirtyTwoBitsSaturate)
{
    Load("99999999999999999999999 -99999999999999999999 2147483647 -2147483648 2147483648 "
         "-2147483649 " + std::string(5000, '9') + " -" + std::string(5000, '0') + "12");
    EXPECT_EQ(LIGHTREFLECTION, INT32_MAX);
    EXPECT_EQ(SHADOWDARKNESS, INT32_MIN);
    EXPECT_EQ(maxsteep[0], INT32_MAX);
    EXPECT_EQ(maxsteep[1], INT32_MIN);
    EXPECT_EQ(maxsteep[2], INT32_MAX);
    EXPECT_EQ(maxsteep[3], INT32_MIN);
    EXPECT_EQ(maxsteep[4], INT32_MAX);
    EXPECT_EQ(maxsteep[5], -12);  // leading zeros are just zeros
}

TEST_F(GenHostile, ExtremeControlPoints)
{
    // Products far beyond 32 bits wrap as the 32-bit machine's did, then divide.
    Load(HEADER + "-2147483648 2147483647 2147483647 -2147483648");
    EXPECT_EQ(htab[0], -1);     // 2147483647 in 16 bits
    EXPECT_EQ(htab[1], 2049);   // (-2^31 + 1022 (2^31 - 1)) wrapped, / 1023
    EXPECT_EQ(htab[512], 2049);
    EXPECT_EQ(htab[1022], 2050);
    EXPECT_EQ(htab[1023], 0);   // -2147483648 in 16 bits

    // Raw heights beyond 32 bits saturate first, then clamp: the point lands on 1023.
    Load(HEADER + "0 5 99999999999999 9");
    EXPECT_EQ(htab[1023], 9);
    EXPECT_EQ(htab[1022], (1022 * 9 + 1 * 5) / 1023);
}

TEST_F(GenHostile, BinaryJunkAndLongLines)
{
    std::string junk;
    uint32_t s = 12345;
    for (int i = 0; i < 200000; ++i) {
        s = s * 1664525u + 1013904223u;
        junk.push_back(static_cast<char>(s >> 24));
    }
    const std::string files[] = {
        junk,
        HEADER + junk,
        HEADER + std::string(1 << 20, ' ') + "0 0 1023 1023",  // a one-megabyte line
        HEADER + std::string(1 << 20, '7'),                      // a one-megabyte number
        std::string("5 5\0 7 7", 8),                              // a NUL ends the header
        HEADER + "0 0" + std::string(3, '\x1a') + " 1023 1023",  // DOS end-of-file bytes
    };
    for (const auto& contents : files) {
        ResetGenerator();
        Load(contents);
        EXPECT_NE(LIGHTREFLECTION, 0);
    }
    EXPECT_EQ(LIGHTREFLECTION, 10);
    EXPECT_EQ(htab[0], 0);
    EXPECT_EQ(htab[1023], 0);  // the point (1023, 1023) after the end-of-file bytes is not read
}

TEST_F(GenHostile, ManyPoints)
{
    std::string points;
    for (int i = 0; i < MAX_CONTROL_POINTS; ++i)
        points += std::to_string((i * 7919) % 3000 - 1000) + " " + std::to_string(i % 1000) + "\n";
    Load(HEADER + points);
    EXPECT_EQ(htab[1023], ((MAX_CONTROL_POINTS - 1) % 1000)) << "flat after the last point";
}

TEST_F(GenHostile, WholeGenerationWithExtremeTunables)
{
    // Every course tunable at its extremes: the map is still built, bit for bit the same.
    const std::string contents =
        "-2147483648 -2147483648 2147483647 -2147483648 -1 0 1 2147483647 -2147483648 5 "
        "-2147483648 2147483647 255 256 -1 7 8 9 0 -32768 1023 32767";
    generate(Put(contents).c_str(), 3);
    const uint64_t first = MapHash();
    generate(Put(contents).c_str(), 3);
    EXPECT_EQ(MapHash(), first);
}

TEST_F(GenHostile, DirectoryOrFifoIsRefusedAsMissing)
{
    // Neither is read: a directory would read as an empty table and a FIFO would block.
    EXPECT_EXIT(loadheighttrans(dir.path.c_str()), ::testing::ExitedWithCode(10), "");
    const std::string fifo = dir.path + "/f.TRN";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EXIT(loadheighttrans(fifo.c_str()), ::testing::ExitedWithCode(10), "");
}

}  // namespace
