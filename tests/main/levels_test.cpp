/*
 * Feeds ReadLevels course lists written into a scratch directory and checks the globals it fills:
 * levels, levfnames, levnames and levrandom. The fixture's Read writes the bytes, runs ReadLevels
 * on them and returns the printed text, so a test can compare the table with the refusal messages.
 * A list is a run of three-line records: file name, title, seed. The results are global, so they
 * must be checked before the next Read replaces them. The last test hands strings straight to
 * shorten and needs no file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "main/levels.h"

namespace {

namespace fs = std::filesystem;

// One three-line record of course i ("C<i>", "Course <i>", seed i).
std::string Record(int i)
{
    std::string r = "C";
    r += std::to_string(i);
    r += "\nCourse ";
    r += std::to_string(i);
    r += "\n";
    r += std::to_string(i);
    r += "\n";
    return r;
}

// Each test writes its own course list into a fresh directory.
class Levels : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override
    {
        // The process id and the test name keep test processes that run at the same time out of
        // each other's directories.
        dir = fs::temp_directory_path() /
              ("kalven-levels-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A killed run may have left a directory of the same name, whose old list must not be
        // read.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes contents as the file "levels" and reads it; returns what was printed.
    std::string Read(const std::string& contents)
    {
        const fs::path file = dir / "levels";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before ReadLevels opens it.
        std::ofstream(file, std::ios::binary) << contents;
        ::testing::internal::CaptureStdout();
        ReadLevels(file.c_str());
        return ::testing::internal::GetCapturedStdout();
    }
};

TEST_F(Levels, MissingFileGivesAnEmptyList)
{
    // A count other than 0 beforehand shows that ReadLevels resets it even when there is no file
    // to open.
    levels = 5;
    ReadLevels((dir / "nothing-here").c_str());
    EXPECT_EQ(levels, 0);
}

TEST_F(Levels, RecordWithoutItsSeedLineIsDropped)
{
    Read("ALPS\nThe Alps\n17\nFJORD\nFjords\n");
    // FJORD has a name and a title, but the file ends where its seed should be.
    ASSERT_EQ(levels, 1);
    EXPECT_STREQ(levfnames[0], "ALPS");
    EXPECT_EQ(levrandom[0], 17u);
}

TEST_F(Levels, TitlesAreCentredInThirtyFiveCharacters)
{
    const std::string t35 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678";
    const std::string t40 = t35 + "9abcd";
    // The blanks are halved and an odd one goes to the right: "Valley" leaves 35 - 6 = 29, so 14
    // before it and 15 after.
    struct Case {
        std::string title, stored;
    } const cases[] = {
        {"Valley", std::string(14, ' ') + "Valley" + std::string(15, ' ')},
        {t35, t35},
        {t35.substr(0, 34), t35.substr(0, 34) + " "},
        {"", std::string(35, ' ')},
        {" x ", std::string(16, ' ') + " x " + std::string(16, ' ')},  // blanks stay
        {t40, t35},                                                     // longer: cut
    };
    for (const auto& c : cases) {
        // The title line alone ends in CR LF; a CR counted as part of the title would shift the
        // centring.
        Read("C\n" + c.title + "\r\n1\n");
        ASSERT_EQ(levels, 1) << c.title;
        EXPECT_EQ(std::string(levnames[0]), c.stored) << '"' << c.title << '"';
    }
}

TEST_F(Levels, FileNameLosesEveryLineEnd)
{
    Read("ALPS\r\n Alps \r\r\n3\r\n");
    ASSERT_EQ(levels, 1);
    EXPECT_STREQ(levfnames[0], "ALPS");
    // The blanks around the title belong to it: 6 characters leave 29, so it starts at 14.
    EXPECT_EQ(std::string(levnames[0]).find(" Alps "), 14u);
    EXPECT_EQ(levrandom[0], 3u);
}

TEST_F(Levels, CrLfLinesHoldAsManyCharactersAsLfLines)
{
    // 18 characters fill the name and seed lines, 48 the title line, whichever line end.
    const std::string name(18, 'N'), title(48, 't'), seed = "000000000000000042";
    for (const char* end : {"\n", "\r\n"}) {
        const std::string out = Read(name + end + title + end + seed + end + "B" + end + "Second" + end + "7" + end +
                                     "../x" + end + "Refused" + end + "1" + end);
        ASSERT_EQ(levels, 2) << (end[0] == '\r' ? "CR LF" : "LF");
        EXPECT_EQ(std::string(levfnames[0]), name);
        EXPECT_EQ(std::string(levnames[0]), title.substr(0, 35));
        EXPECT_EQ(levrandom[0], 42u);
        EXPECT_STREQ(levfnames[1], "B");
        EXPECT_EQ(levrandom[1], 7u);
        EXPECT_NE(out.find("levels:7: course file name"), std::string::npos) << out;
    }
}

TEST_F(Levels, SeedsReadLikeAtoiModulo2To32)
{
    // The 19 nines exceed a signed 64-bit number, so the value has to wrap instead of sticking at
    // a maximum: 10^19 modulo 2^32 is 2313682944, less one gives the seed expected here.
    struct Case {
        const char* line;
        uint32_t seed;
    } const cases[] = {
        {"-1", 4294967295u},
        {"4294967295", 4294967295u},
        {"4294967296", 0u},
        {"  +12abc", 12u},
        {"abc", 0u},
        {"", 0u},
        {"9999999999999999999", 2313682943u},  // 19 digits, the most the line holds
        {"-4294967295", 1u},
    };
    for (const auto& c : cases) {
        Read(std::string("C\nT\n") + c.line + "\n");
        ASSERT_EQ(levels, 1) << c.line;
        EXPECT_EQ(levrandom[0], c.seed) << c.line;
    }
}

TEST_F(Levels, ReadingStopsAtTwentyCourses)
{
    std::string list;
    for (int i = 0; i < 23; ++i)
        list += Record(i);
    Read(list);
    ASSERT_EQ(levels, MAXLEVELS);
    EXPECT_STREQ(levfnames[19], "C19");
    EXPECT_EQ(levrandom[19], 19u);
}

TEST_F(Levels, OverlongLinesAreReadInPieces)
{
    // The name line holds 19 characters; its rest is the title, the title line the seed,
    // and the seed line the name of an incomplete second record.
    Read("ABCDEFGHIJKLMNOPQRSTUVWXY\nTitle\n7\n");
    ASSERT_EQ(levels, 1);
    EXPECT_STREQ(levfnames[0], "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(std::string(levnames[0]), std::string(14, ' ') + "TUVWXY" + std::string(15, ' '));
    // "Title" has landed in the seed's place and, having no digits, reads as 0.
    EXPECT_EQ(levrandom[0], 0u);

    // A seed line holds 19 characters; its rest names the next record.
    Read("N\nT\n1234567890123456789012\nX\nY\n5\n");
    ASSERT_EQ(levels, 2);
    // This is 1234567890123456789, the first 19 digits, modulo 2^32. The "012" left over shifts
    // the lines after it: X becomes a title, Y a seed of 0, and 5 starts a record that never ends.
    EXPECT_EQ(levrandom[0], 2112454933u);
    EXPECT_STREQ(levfnames[1], "012");
    EXPECT_EQ(levrandom[1], 0u);

    // A title line holds 49 characters; the first 35 are kept, the rest is the seed.
    Read("N\n" + std::string(35, 'a') + std::string(14, 'b') + "42\nS\n");
    ASSERT_EQ(levels, 1);
    EXPECT_EQ(std::string(levnames[0]), std::string(35, 'a'));
    EXPECT_EQ(levrandom[0], 42u);
}

TEST_F(Levels, FileNamesOutsideTheGameDirectoryAreRefused)
{
    const std::string out = Read(
        "GOOD\nGood\n1\n"
        "../x\nUp\n2\n"
        "/etc/passwd\nRoot\n3\n"
        "a\\b\nBack\n4\n"
        ".\nDot\n5\n"
        "..\nDots\n6\n"
        "\nEmpty\n7\n"
        "a\tb\nTab\n8\n"
        "-dash\nDash\n9\n");
    ASSERT_EQ(levels, 2);
    EXPECT_STREQ(levfnames[0], "GOOD");
    EXPECT_STREQ(levfnames[1], "-dash");  // a plain file of the directory after all
    EXPECT_EQ(levrandom[1], 9u);
    const std::string prefix = (dir / "levels").string();
    // Comparing the whole output also shows that accepted names print nothing. The backslash and
    // the tab appear as hex escapes.
    EXPECT_EQ(out, prefix + ":4: course file name \"../x\" refused\n" +
                   prefix + ":7: course file name \"/etc/passwd\" refused\n" +
                   prefix + ":10: course file name \"a\\x5Cb\" refused\n" +
                   prefix + ":13: course file name \".\" refused\n" +
                   prefix + ":16: course file name \"..\" refused\n" +
                   prefix + ":19: course file name \"\" refused\n" +
                   prefix + ":22: course file name \"a\\x09b\" refused\n");
}

TEST_F(Levels, RefusedRecordsCountAsRecordsButNotAsCoursesOrLines)
{
    // Line numbers are the file's lines, also after a line read in two pieces.
    const std::string out = Read("ABCDEFGHIJKLMNOPQRSTUVWXY\nT\n../x\nTitle\n5\n");
    EXPECT_EQ(levels, 1);
    EXPECT_NE(out.find("levels:3: course file name \"../x\" refused\n"), std::string::npos) << out;

    std::string list;
    for (int i = 0; i < 5; ++i)
        list += "../bad\nBad\n0\n";
    for (int i = 0; i < 20; ++i)
        list += Record(i);
    // Of the 25 records the first 20 are read; 5 of them are refused, which leaves C0 to C14.
    Read(list);
    ASSERT_EQ(levels, MAXLEVELS - 5);
    EXPECT_STREQ(levfnames[0], "C0");
    EXPECT_STREQ(levfnames[14], "C14");
}

TEST_F(Levels, EndlessRefusalsStopAtTheRecordLimit)
{
    std::string list;
    for (int i = 0; i < 1000; ++i)
        list += "\nEmpty\n0\n";
    // This good record lies far behind the limit and must not be reached, hence the count of 0
    // below.
    list += Record(1);
    const std::string out = Read(list);
    EXPECT_EQ(levels, 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), MAXLEVELS) << out.substr(0, 400);
}

TEST(Shorten, RemovesOnlyTrailingLineEnds)
{
    struct Case {
        const char* in;
        const char* out;
    } const cases[] = {
        {"abc\n", "abc"}, {"abc\r\n", "abc"}, {"abc\n\r\r\n", "abc"},
        {"a\nb\n", "a\nb"}, {" a \n", " a "}, {"\r\n", ""}, {"", ""},
    };
    for (const auto& c : cases) {
        // shorten works in place, so the literal is copied into a writable buffer first.
        char buf[32];
        snprintf(buf, sizeof buf, "%s", c.in);
        EXPECT_EQ(shorten(buf), 0);
        EXPECT_STREQ(buf, c.out);
    }
}

}  // namespace
