/*
 * Checks how a height-transformation text file becomes the generator's tunables and the 1024-entry
 * table htab, and how transheight then maps raw heights through that table. The loading tests
 * write text to a scratch file, run loadheighttrans on it and compare the globals it leaves
 * behind. Those globals outlive a load, so tests that try several files in a loop put known values
 * back before each one. Others capture standard output to check messages, or expect the process to
 * end when the file is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "gen/heighttrans.h"
#include "tests/gen/gen_util.h"
#include "platform/output.h"

namespace {

// The 18 numbers that come before the control points: reflection, darkness, eight maxsteep limits,
// eight steepveg classes. The final newline matters: without it the last 6 and an appended "0 0"
// would join into "60 0".
const std::string HEADER = "10 1\n0 100 100 80 70 50 70 100\n0 6 4 5 6 6 5 6\n";

class GenHeightTrans : public CQuietGenerator {
protected:
    void Load(const std::string& contents) { loadheighttrans(dir.Write("t.TRN", contents).c_str()); }

    CScratchDir dir;
};

struct Entry {
    int index;
    int value;
};

TEST_F(GenHeightTrans, TablesFromControlPoints)
{
    struct Case {
        const char* name;
        std::string points;
        std::vector<Entry> expected;
    };
    // An entry between two points is their weighted mean, divided with truncation toward zero: for
    // "0 10 3 0" entry 1 is (2 * 10 + 1 * 0) / 3 = 6. Raw heights are clamped to 0..1023 first, so
    // "-5 70 10 80" starts at entry 0 and entry 5 is 75. Values keep their low 16 bits: 70000 -
    // 65536 = 4464.
    const Case cases[] = {
        {"identity", "0 0 1023 1023", {{0, 0}, {1, 1}, {500, 500}, {1022, 1022}, {1023, 1023}}},
        {"single point", "500 300", {{0, 300}, {1, 300}, {499, 300}, {500, 300}, {1023, 300}}},
        {"two points", "100 50 200 150",
         {{0, 50}, {99, 50}, {100, 50}, {150, 100}, {199, 149}, {200, 150}, {1023, 150}}},
        {"truncating", "0 0 3 10", {{0, 0}, {1, 3}, {2, 6}, {3, 10}, {4, 10}}},
        {"falling", "0 10 3 0", {{1, 6}, {2, 3}}},  // 20 / 3 and 10 / 3
        {"negative final", "0 -10 3 0", {{0, -10}, {1, -6}, {2, -3}, {3, 0}}},
        {"raw below 0", "-5 70 10 80", {{0, 70}, {5, 75}, {10, 80}}},
        {"raw above 1023", "0 0 2000 1023", {{1023, 1023}, {511, 511}}},
        {"repeated raw", "0 0 10 100 10 50 20 150", {{5, 50}, {10, 50}, {15, 100}, {20, 150}}},
        // Out of order: (300, 100) sets only its own entry; the next point runs from it.
        {"out of order", "-5 20 600 400 300 100 2000 900 7",
         {{0, 20}, {150, 115}, {299, 209}, {300, 100}, {301, 101}, {600, 431}, {1023, 900}}},
        {"first point not at 0", "0 5", {{0, 5}, {1023, 5}}},
        {"final beyond 16 bits", "0 70000 1023 70000", {{0, 4464}, {512, 4464}, {1023, 4464}}},
    };
    for (const auto& c : cases) {
        // A marker that no case expects, so an entry the load did not write can't pass with a
        // value from the case before.
        htab.fill(-999);
        Load(HEADER + c.points + "\n");
        for (const auto& e : c.expected)
            EXPECT_EQ(htab[e.index], e.value) << c.name << ", entry " << e.index;
    }
}

TEST_F(GenHeightTrans, NoCompletePointKeepsEntryZero)
{
    // Reading stops at the first text that is not a number, so "7 x 9" does not pair 7 with 9.
    for (const std::string points : {"", "7", "7 x 9", "junk"}) {
        htab.fill(-999);
        Load(HEADER + points);
        EXPECT_EQ(htab[0], -999) << '"' << points << '"';
        for (int i = 1; i < 1024; ++i)
            ASSERT_EQ(htab[i], 0) << '"' << points << "\" entry " << i;
    }
}

TEST_F(GenHeightTrans, HeaderFieldsInFileOrder)
{
    Load("3 -2\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16\n0 0\n");
    EXPECT_EQ(LIGHTREFLECTION, 3);
    EXPECT_EQ(SHADOWDARKNESS, -2);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(maxsteep[k], k + 1);
        EXPECT_EQ(steepveg[k], k + 9);
    }
}

TEST_F(GenHeightTrans, ShortAndMalformedHeadersKeepTheRest)
{
    struct Case {
        const char* name;
        std::string contents;
        int32_t reflection, darkness, maxsteep2, steepveg7;
    };
    // Numbers count as soon as they are read: "4 3 1 2 x 5 5 5" sets both tunables, then stops at
    // the x and leaves maxsteep[2] at 100.
    const Case cases[] = {
        {"empty", "", 10, 1, 100, 6},
        {"two numbers", "4 3", 4, 3, 100, 6},
        {"stops in maxsteep", "4 3 1 2 x 5 5 5", 4, 3, 100, 6},
        {"sign alone", "4 - 3", 4, 1, 100, 6},
        {"hex", "0x20 5", 1, 1, 100, 6},  // "0", then "x" fails; a reflection of 0 becomes 1
        {"plus sign", "+6 +2", 6, 2, 100, 6},
        {"comment", "# 5 5", 10, 1, 100, 6},
        {"no steepveg", "4 3 1 2 3 4 5 6 7 8", 4, 3, 3, 6},
    };
    for (const auto& c : cases) {
        // Brings back 10, 1, 100 and 6. Otherwise the "comment" case, which reads no number, would
        // still see 6 and 2 from the case before it.
        ResetGenerator();
        htab.fill(-999);
        Load(c.contents);
        EXPECT_EQ(LIGHTREFLECTION, c.reflection) << c.name;
        EXPECT_EQ(SHADOWDARKNESS, c.darkness) << c.name;
        EXPECT_EQ(maxsteep[2], c.maxsteep2) << c.name;
        EXPECT_EQ(steepveg[7], c.steepveg7) << c.name;
        EXPECT_EQ(htab[0], -999) << c.name << ": no control point may be read";
        EXPECT_EQ(htab[1023], 0) << c.name;
    }
}

TEST_F(GenHeightTrans, TunablesSurviveAShortFile)
{
    Load("20 3 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 0 0 1023 1023");
    Load("30");
    EXPECT_EQ(LIGHTREFLECTION, 30);
    EXPECT_EQ(SHADOWDARKNESS, 3);
    EXPECT_EQ(steepveg[7], 16);
}

TEST_F(GenHeightTrans, ZeroReflectionTakesOne)
{
    consoleSilent = false;
    testing::internal::CaptureStdout();
    Load("0 1 0 100 100 80 70 50 70 100 0 6 4 5 6 6 5 6 0 0 1023 1023");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(LIGHTREFLECTION, 1);
    EXPECT_NE(out.find("LIGHTREFLECTION of 0"), std::string::npos) << out;
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
}

TEST_F(GenHeightTrans, ControlPointsStopAtTheLimit)
{
    // Up and down the whole range, point after point; the last point past the limit
    // would lift the top of the table.
    std::string text = HEADER;
    // Each line holds two points, so the loop uses up the limit exactly and the line added after
    // it is the first one over.
    for (int i = 0; i < MAX_CONTROL_POINTS / 2; ++i)
        text += "0 0 1023 0\n";
    text += "1023 5\n";
    consoleSilent = false;
    testing::internal::CaptureStdout();
    Load(text);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("more than 65536 control points, the rest ignored"), std::string::npos) << out;
    EXPECT_EQ(htab[1023], 0);
}

TEST_F(GenHeightTrans, ReadingPrintsNothing)
{
    consoleSilent = false;
    testing::internal::CaptureStdout();
    loadheighttrans(GenData("course.TRN").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(GenHeightTrans, MissingFileEndsWithStatusTen)
{
    const std::string missing = dir.File("absent.TRN");
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program.
    EXPECT_EXIT(loadheighttrans(missing.c_str()), ::testing::ExitedWithCode(10), "");
}

TEST_F(GenHeightTrans, TransheightThroughTheTable)
{
    for (int i = 0; i < 1024; ++i)
        htab[i] = static_cast<int16_t>(2000 + i);
    const int16_t raw[] = {-511, -1, 0, 1, 500, 1023, 1024, 1521, -32768, 32767};
    const int16_t expected[] = {2000, 2000, 2000, 2001, 2500, 3023, 3023, 3023, 2000, 3023};
    // Map cells are unsigned, so -1 is stored as 65535. It has to be read back as signed, or it
    // would clamp to entry 1023 and give 3023 instead of 2000.
    for (size_t k = 0; k < std::size(raw); ++k)
        map[k * 1000] = static_cast<uint16_t>(raw[k]);
    transheight();
    for (size_t k = 0; k < std::size(raw); ++k)
        EXPECT_EQ(static_cast<int16_t>(map[k * 1000]), expected[k]) << "raw " << raw[k];
    EXPECT_EQ(static_cast<int16_t>(map[1]), 2000);  // the zero cells
}

}  // namespace
