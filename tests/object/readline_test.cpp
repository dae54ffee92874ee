// The world file's lines and fields: cutting, line ends, comments, numbers and names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "object/worldfile.h"

namespace {

using Lines = std::vector<std::pair<std::string, int>>;  // text, physical line number

// The bytes go through a real temporary file because ReadLine takes a FILE*. StartReading must run
// before the first ReadLine, so that each case counts its lines from 1 again.
Lines ReadAll(const std::string& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> fp(tmpfile(), fclose);
    // Writing by size, not as a C string, lets the NUL bytes of some cases reach the file.
    fwrite(bytes.data(), 1, bytes.size(), fp.get());
    // C requires a repositioning between writing a stream and reading it; this one also goes back
    // to the first byte.
    rewind(fp.get());
    StartReading("x");
    Lines out;
    // The text is copied before the next call, and readLineNumber is taken at once because it
    // belongs to the line just returned.
    while (const char* l = ReadLine(fp.get()))
        out.emplace_back(l, readLineNumber);
    return out;
}

const std::string x199(199, 'x');

TEST(WorldLine, PiecesLineEndsAndSkippedLines)
{
    struct Case {
        const char* what;
        std::string bytes;
        Lines expected;
    };
    // The two NUL cases pass their length, 6, since a std::string made from the bare literal would
    // end at the NUL.
    const Case cases[] = {
        {"one line", "EOF\n", {{"EOF", 1}}},
        {"CR before LF dropped", "a\r\nb\n", {{"a", 1}, {"b", 2}}},
        {"only one CR dropped", "a\r\r\n", {{"a\r", 1}}},
        {"CR not before LF kept", "a\rb\n", {{"a\rb", 1}}},
        {"empty and comment lines skipped, still counted", "\n\r\n%c\n%\nx\n", {{"x", 5}}},
        {"a line of blanks is not empty", "   \n", {{"   ", 1}}},
        {"last line without LF", "a\nlast", {{"a", 1}, {"last", 2}}},
        {"nothing at all", "", {}},
        {"199 characters fit", x199 + "\ny\n", {{x199, 1}, {"y", 2}}},
        {"longer lines are cut, rest is the next line",
         std::string(250, 'x') + "\n", {{x199, 1}, {std::string(51, 'x'), 1}}},
        {"the rest of a cut line may be a keyword", x199 + "EOF\n", {{x199, 1}, {"EOF", 1}}},
        {"the rest of a cut line may be a comment", x199 + "%c\nz\n", {{x199, 1}, {"z", 2}}},
        {"CR as 199th character before LF", std::string(198, 'x') + "\r\n",
         {{std::string(198, 'x'), 1}}},
        {"CR LF behind a full piece", x199 + "\r\nq\n", {{x199, 1}, {"q", 2}}},
        {"a NUL ends the text of a line", std::string("a\0b\nc\n", 6), {{"a", 1}, {"c", 2}}},
        {"a NUL first reads as empty", std::string("\0zz\nc\n", 6), {{"c", 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.bytes), c.expected) << c.what;
}

// ScanInts returns how many fields it set, from the left, and leaves the rest alone. A blank after
// the comma is skipped, but one before it ends the scan: "3 ,1" sets 3 and keeps 222. Numbers out
// of range are clamped, so 99999999999 becomes 2147483647.
TEST(WorldLine, IntegerFields)
{
    struct Case {
        const char* text;
        const char* prefix;
        int set;
        int32_t a, b;  // fields start as 111, 222
    };
    const Case cases[] = {
        {"LOOKS:3", "LOOKS:", 1, 3, 222},
        {"LOOKS: \t-3", "LOOKS:", 1, -3, 222},
        {"LOOKS:+7 and more", "LOOKS:", 1, 7, 222},
        {" LOOKS:3", "LOOKS:", 0, 111, 222},
        {"looks:3", "LOOKS:", 0, 111, 222},
        {"LOOKS:", "LOOKS:", 0, 111, 222},
        {"LOOKS:x", "LOOKS:", 0, 111, 222},
        {"3,1", "", 2, 3, 1},
        {"3, 1", "", 2, 3, 1},
        {"3 ,1", "", 1, 3, 222},
        {"-2,0junk", "", 2, -2, 0},
        {"1.5,2", "", 1, 1, 222},
        {"2147483647,-2147483648", "", 2, 2147483647, -2147483647 - 1},
        {"99999999999,-99999999999", "", 2, 2147483647, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        std::array<int32_t, 2> v{111, 222};
        EXPECT_EQ(ScanInts(c.text, c.prefix, v), c.set) << c.text;
        EXPECT_EQ(v[0], c.a) << c.text;
        EXPECT_EQ(v[1], c.b) << c.text;
    }
}

// Scanning stops at the first character that does not fit: "0x10,1,2" sets a single field to 0, as
// the x is no comma. Words such as inf are refused, yet 1e39 overflows to infinity and still
// counts as set, so callers have to check for it themselves.
TEST(WorldLine, FloatFields)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* text;
        int set;
        std::array<float, 3> v;  // fields start as 7, 8, 9
    };
    const Case cases[] = {
        {"1.5,-2,3e2", 3, {1.5f, -2, 300}},
        {" 1, 2,\t3 tail", 3, {1, 2, 3}},
        {".5,5.,-.25", 3, {0.5f, 5, -0.25f}},
        {"+1E+1,1e-1,0", 3, {10, 0.1f, 0}},
        {"1,2", 2, {1, 2, 9}},
        {"1 ,2,3", 1, {1, 8, 9}},
        {"inf,1,2", 0, {7, 8, 9}},
        {"nan,1,2", 0, {7, 8, 9}},
        {"0x10,1,2", 1, {0, 8, 9}},
        {"1e,2,3", 1, {1, 8, 9}},
        {"-,1,2", 0, {7, 8, 9}},
        {"1e39,-1e39,1e-50", 3, {inf, -inf, 0}},
    };
    for (const Case& c : cases) {
        std::array<float, 3> v{7, 8, 9};
        EXPECT_EQ(ScanFloats(c.text, v), c.set) << c.text;
        // Exact comparison also proves that fields behind the stopping point kept 7, 8 or 9.
        EXPECT_EQ(v, c.v) << c.text;
    }
}

// A blank ends the name. With its terminator a name of 99 characters just fills the array of 100;
// one more gives TooLong, and the old name stays instead of a shortened one.
TEST(WorldLine, NameFields)
{
    struct Case {
        std::string text;
        NameScan result;
        std::string name;  // starts as "old"
    };
    const std::string n99(99, 'n');
    const Case cases[] = {
        {"NAME:glider1", NameScan::Set, "glider1"},
        {"NAME:  gate  rest", NameScan::Set, "gate"},
        {"NAME:", NameScan::NotSet, "old"},
        {"NAME: \t ", NameScan::NotSet, "old"},
        {" NAME:x", NameScan::NotSet, "old"},
        {"name:x", NameScan::NotSet, "old"},
        {"NAME:" + n99, NameScan::Set, n99},
        {"NAME:" + n99 + "n", NameScan::TooLong, "old"},
    };
    for (const Case& c : cases) {
        std::array<char, 100> name{'o', 'l', 'd', '\0'};
        EXPECT_EQ(ScanName(c.text.c_str(), "NAME:", name), c.result) << c.text;
        EXPECT_EQ(std::string(name.data()), c.name) << c.text;
    }
}

}  // namespace
