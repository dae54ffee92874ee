/*
 * Checks the two column drawers against spans worked out by hand and against RefDrawColumn on
 * random tables. A drawer reads hValueTab, cValueTab and zValueTab from index n downward until
 * END_MARKER, so the tables are filled before each call. Pages and depth buffer hold known values
 * beforehand, which makes a stray write show up as a difference.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/voxel/voxel_fixture.h"
#include "tests/voxel/reference.h"
#include "voxel/walkers.h"

namespace {

// A walk's output for one column, nearest cell first, and the rows it must produce.
struct Entry {
    // Exclusive upper end: the cell fills from the first undrawn row to row - 1, and draws nothing
    // if that range is empty.
    int32_t row;
    uint8_t cell;  // low byte of the packed cell
    // Recorded as depth after a right shift by 6: 9473 becomes 148.
    int32_t dist;
};
struct Span {
    int from, to;  // rows, inclusive
    // 64 plus the low six bits of the cell, so 5 gives 69 and 0xFF gives 127.
    uint8_t colour;
    int16_t depth;
};
struct ColumnCase {
    const char* name;
    std::vector<Entry> entries;
    std::vector<Span> spans;
};

class Columns : public LandscapeTest {
protected:
    // An inner page and column, so that there are neighbours on both sides to check for stray
    // writes.
    static constexpr int PAGE = 2, COL = 37;
    // Neither a ground colour (64 to 127) nor the sky (255), so an undrawn pixel cannot pass for a
    // drawn one.
    static constexpr uint8_t OLD = 0xAB;
    static constexpr int16_t OLD_DEPTH = 0x1234;

    void SetUp() override
    {
        // The multiplication puts OLD into both bytes of the word, one for each pixel of the pair.
        for (auto& p : pages)
            for (auto& c : p)
                c.fill(OLD * 0x0101);
        lightAndDepthStorage.fill(OLD_DEPTH);
    }
    // Loads the per-ray tables with the entries (index n downward) and the end marker.
    static long Load(const std::vector<Entry>& entries)
    {
        // Far more than the longest hand-made case needs, so the marker stays above index 0.
        const long n = 150;
        long k = n;
        for (const auto& e : entries) {
            hValueTab[k] = e.row;
            cValueTab[k] = e.cell;
            zValueTab[k] = e.dist;
            --k;
        }
        // With no entries the marker lands on n itself and the column is all sky.
        hValueTab[k] = END_MARKER;
        return n;
    }
    // Rows that no span names are not compared. With depth false, the depth buffer must still hold
    // OLD_DEPTH even where pixels were drawn.
    static void ExpectSpans(const ColumnCase& c, bool depth)
    {
        for (const auto& s : c.spans) {
            for (int row = s.from; row <= s.to; ++row) {
                for (int x = 2 * COL; x <= 2 * COL + 1; ++x) {
                    ASSERT_EQ(Pixel(PAGE, x, row), s.colour) << c.name << " row " << row;
                    ASSERT_EQ(Depth(x, row), depth ? s.depth : OLD_DEPTH) << c.name << " row " << row;
                }
            }
        }
        // Neighbouring columns, the other pages and other depth columns stay as they were.
        for (int row = 0; row < 200; ++row) {
            for (int x : {2 * COL - 1, 2 * COL + 2}) {
                ASSERT_EQ(Pixel(PAGE, x, row), OLD);
                ASSERT_EQ(Depth(x, row), OLD_DEPTH);
            }
            ASSERT_EQ(Pixel(PAGE - 1, 2 * COL, row), OLD);
        }
    }
};

constexpr int16_t SKY = 0x7FFF;

// In "worked column" the rows -62 and -8 draw nothing, 23 fills 0 to 22, 42 fills 23 to 41 and the
// first 130 fills 42 to 129. The second 130 adds no row, so its distance is never recorded, and
// sky starts at 130. In the last case 0x7FFFFFC0 shifted by 6 is 0x1FFFFFF, whose low 16 bits read
// as -1.
const ColumnCase kCases[] = {
    {"marker at once", {}, {{0, 199, 255, SKY}}},
    {"every row below the bottom", {{-5, 1, 640}, {0, 2, 704}, {-100, 3, 768}}, {{0, 199, 255, SKY}}},
    {"worked column",
     {{-62, 5, 5377}, {-8, 5, 7425}, {23, 5, 9473}, {42, 5, 11521}, {130, 5, 300000}, {130, 5, 310529}},
     {{0, 22, 69, 148}, {23, 41, 69, 180}, {42, 129, 69, 4687}, {130, 199, 255, SKY}}},
    {"hidden and equal rows draw nothing",
     {{10, 1, 64}, {5, 2, 128}, {10, 3, 192}, {30, 4, 256}, {30, 5, 320}, {-3, 6, 384}, {31, 7, 448}},
     {{0, 9, 65, 1}, {10, 29, 68, 4}, {30, 30, 71, 7}, {31, 199, 255, SKY}}},
    {"shade code only, full column",
     {{0, 0xC0, 64}, {150, 0xFF, 6400}, {200, 0x41, 12800}},
     {{0, 149, 127, 100}, {150, 199, 65, 200}}},
    {"one row at a time",
     {{1, 0, 64}, {2, 1, 128}, {3, 2, 192}, {4, 3, 256}, {5, 4, 320}, {6, 5, 384}, {7, 6, 448},
      {8, 7, 512}, {9, 8, 576}, {10, 9, 640}, {11, 10, 704}, {12, 11, 768}, {13, 12, 832},
      {14, 13, 896}, {15, 14, 960}, {16, 15, 1024}, {17, 16, 1088}, {18, 17, 1152}},
     {{0, 0, 64, 1}, {5, 5, 69, 6}, {17, 17, 81, 18}, {18, 199, 255, SKY}}},
    {"row 200 without ending full keeps going but draws nothing more",
     {{100, 9, 64 * 7}, {200, 10, 64 * 8}, {150, 11, 64 * 9}},
     {{0, 99, 73, 7}, {100, 199, 74, 8}}},
    {"a row beyond the top edge fills the column", {{-7, 2, 64}, {5000, 3, 128}}, {{0, 199, 67, 2}}},
    {"depth keeps 16 bits of the shifted distance",
     {{20, 3, 0x7FFFFFC0}, {40, 3, 64 * 0x8001}},
     {{0, 19, 67, -1}, {20, 39, 67, static_cast<int16_t>(0x8001)}, {40, 199, 255, SKY}}},
};

TEST_F(Columns, DrawZColumnWritesRowsAndDepths)
{
    for (const auto& c : kCases) {
        // The framework calls SetUp once per test, so each further case has to wipe the previous
        // one's column itself.
        SetUp();
        DrawZColumn(PAGE, COL, Load(c.entries));
        ExpectSpans(c, true);
    }
}

TEST_F(Columns, DrawColumnWritesRowsOnly)
{
    for (const auto& c : kCases) {
        SetUp();
        DrawColumn(PAGE, COL, Load(c.entries));
        ExpectSpans(c, false);
    }
}

// Tables of every shape a walk can leave (and some it cannot): runs below the bottom,
// repeated rows, single-row steps, tall jumps, the end marker at every position.
TEST_F(Columns, MatchPlainDrawingOnRandomTables)
{
    // The fixed seed repeats the same tables on each run, so a reported round can be reproduced.
    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> pct(0, 99), byte(0, 255), step(0, 3), jump(9, 60), any(-400, 200);
    std::uniform_int_distribution<int32_t> dist(0, 0x7FFFFFFE);
    for (int round = 0; round < 3000; ++round) {
        // Every seventh round takes a very short table; the others go up to 409, the last index
        // filled below.
        const long n = round % 7 == 0 ? std::uniform_int_distribution<long>(1, 12)(rng)
                                      : std::uniform_int_distribution<long>(140, 409)(rng);
        // Half the rounds end at index 0. In the others the marker can fall anywhere, even on n,
        // which leaves no entries.
        const long end = pct(rng) < 50 ? 0 : std::uniform_int_distribution<long>(0, n)(rng);
        int32_t row = pct(rng) < 50 ? -200 : any(rng);
        for (long k = 0; k < 410; ++k) {  // stale entries past the end too
            hValueTab[k] = any(rng);
            cValueTab[k] = static_cast<uint8_t>(byte(rng));
            zValueTab[k] = dist(rng);
        }
        for (long k = n; k > end; --k) {
            // Values 75 to 96 match no branch and repeat the row.
            const int kind = pct(rng);
            if (kind < 50)
                row += step(rng);  // single-row steps toward the horizon
            else if (kind < 60)
                row += jump(rng);  // taller than a block
            else if (kind < 75)
                row -= step(rng);  // hidden
            else if (kind >= 97)
                row = any(rng);
            // Just the stored value is capped; row itself may run on past 200, which gives a
            // series of entries at 200.
            hValueTab[k] = std::min(row, 200);
        }
        // Written last, or the random fill would overwrite it.
        hValueTab[end] = END_MARKER;
        const long col = std::uniform_int_distribution<long>(0, 159)(rng);
        const int page = round % 4;
        const bool depth = round % 2 == 1;

        RefFrame expect;
        // Copied before the drawer runs, since pages are not reset between rounds and untouched
        // pixels are compared too.
        expect.pixels = PageInScreenOrder(page);
        expect.depth = DepthInScreenOrder();
        RefDrawColumn(hValueTab.data(), cValueTab.data(), zValueTab.data(), n, col, depth, expect);
        if (depth)
            DrawZColumn(page, col, n);
        else
            DrawColumn(page, col, n);
        ASSERT_EQ(PageInScreenOrder(page), expect.pixels) << "round " << round;
        ASSERT_EQ(DepthInScreenOrder(), expect.depth) << "round " << round;
    }
}

TEST_F(Columns, EdgeColumnsStayInsideTheirPage)
{
    for (int col : {0, 159}) {
        SetUp();
        // One entry at row 200 covers the whole column with 64 + 9 = 73 and depth 64 >> 6 = 1.
        DrawZColumn(3, col, Load({{200, 9, 64}}));
        for (int row = 0; row < 200; ++row) {
            EXPECT_EQ(Pixel(3, 2 * col + 1, row), 73);
            EXPECT_EQ(Depth(2 * col, row), 1);
        }
        EXPECT_EQ(Pixel(2, 2 * col, 0), OLD);
        // The nearest pixel of the adjoining column: 2 beside pixels 0 and 1, 317 beside 318 and
        // 319.
        EXPECT_EQ(Pixel(3, col == 0 ? 2 : 317, 0), OLD);
    }
}

}  // namespace
