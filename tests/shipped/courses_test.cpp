// The shipped data: the course list, the shape library, the colour files, the height
// curves and the courses' object files, read strictly, and every course checked and flown
// with kalven-tool.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "main/colors.h"
#include "main/levels.h"
#include "object/brep.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "tests/support/command.h"

namespace {

namespace fs = std::filesystem;

// The data directory, fixed at compile time. Paths are built by appending "/" and a name, and the
// designers' guide is looked up in a docs directory beside it.
const std::string kData = KALVEN_SHIPPED_DATA;

// Binary mode keeps a carriage return at the end of its line on platforms that would translate it,
// so a strict pattern can reject it. A file that can't be opened gives an empty vector, so callers
// have to check for emptiness themselves.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// One record of the list, kept as text: the seed stays a string so that its form can be checked
// before it is converted.
struct Course {
    std::string name, title, seed;
};

// Takes the list three lines at a time and drops an incomplete tail: 7 lines give 2 courses. It
// can't report that itself, so the first test below checks that the line count divides by 3. It
// also supplies the flight parameters, before the tests run.
std::vector<Course> Courses()
{
    const std::vector<std::string> l = Lines(kData + "/levels");
    std::vector<Course> courses;
    for (size_t i = 0; i + 2 < l.size(); i += 3)
        courses.push_back({l[i], l[i + 1], l[i + 2]});
    return courses;
}

// --- The course list --------------------------------------------------------------------

TEST(ShippedLevels, EveryRecordIsReadAndNamesItsFiles)
{
    const std::vector<std::string> l = Lines(kData + "/levels");
    ASSERT_EQ(l.size() % 3, 0u) << "levels holds whole three-line records only";
    const std::vector<Course> courses = Courses();
    ASSERT_GE(courses.size(), 5u);
    ASSERT_LE(courses.size(), static_cast<size_t>(MAXLEVELS));

    // ReadLevels fills the globals `levels`, `levfnames` and `levrandom`, which are then compared
    // with the independent reading in `courses`. The count is asserted first because the loop
    // indexes those arrays by course.
    ReadLevels((kData + "/levels").c_str());
    ASSERT_EQ(levels, static_cast<int>(courses.size()));
    for (size_t i = 0; i < courses.size(); ++i) {
        const Course& c = courses[i];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(levfnames[i], c.name.c_str());
        EXPECT_LE(c.title.size(), static_cast<size_t>(LEVELTITLEWIDTH));
        EXPECT_TRUE(std::regex_match(c.name, std::regex("[A-Z0-9]{1,8}")));
        // Nine digits reach at most 999999999, which fits in 32 bits, so the conversion on the
        // next line loses nothing.
        EXPECT_TRUE(std::regex_match(c.seed, std::regex("[0-9]{1,9}")));
        EXPECT_EQ(levrandom[i], static_cast<uint32_t>(std::stoul(c.seed)));
        for (const char* ext : {".TRN", ".COL", ".OBJ"})
            EXPECT_TRUE(fs::exists(kData + "/" + c.name + ext)) << c.name << ext;
        EXPECT_FALSE(fs::exists(kData + "/" + c.name + ".HI")) << "no hall of fame is shipped";
    }
    for (size_t i = 0; i < courses.size(); ++i)
        for (size_t j = i + 1; j < courses.size(); ++j)
            EXPECT_NE(courses[i].seed, courses[j].seed) << "every course has its own landscape";
}

// --- Colour files -----------------------------------------------------------------------

// Every line a full "N:R,G,B" or ">N:R,G,B" with numbers in range: nothing skipped.
std::vector<int> ColourEntries(const std::string& path)
{
    // Group 1 is the optional '>', group 2 the entry and groups 3 to 5 its colour. Three digits at
    // most keep std::stoi from overflowing, but still let 256 to 999 through, hence the separate
    // range check below.
    static const std::regex form(R"((>?)(\d{1,3}):(\d{1,3}),(\d{1,3}),(\d{1,3}))");
    std::vector<int> entries;
    int lineNo = 0;
    for (const std::string& l : Lines(path)) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_match(l, m, form)) {
            // ADD_FAILURE records the error without leaving the function, so one run lists every
            // malformed line. An ASSERT could not be used here, because it needs a function that
            // returns void.
            ADD_FAILURE() << path << ":" << lineNo << ": not a colour line: '" << l << "'";
            continue;
        }
        for (int k = 2; k <= 5; ++k)
            EXPECT_LE(std::stoi(m[k]), 255) << path << ":" << lineNo;
        entries.push_back(std::stoi(m[2]));
    }
    return entries;
}

// A weighted sum of red, green and blue in the ratio 3:6:1. White (255, 255, 255) gives 2550 and
// black 0, which is the scale for the thresholds in the tests below. The components are at indexes
// 1 to 3.
int Brightness(int entry)
{
    return colors[entry][1] * 3 + colors[entry][2] * 6 + colors[entry][3];
}

TEST(ShippedColours, DefaultFileGivesTheFontAndEveryShapeRampItsColours)
{
    ColourEntries(kData + "/COLORS");
    // The table is a global, so it is cleared first; otherwise colours left by an earlier read
    // could hide entries that the file fails to set.
    colors = {};
    readcolors((kData + "/COLORS").c_str());
    // The font: white strokes (196), dark edges (36), a background for the arrows (170)
    // that stands apart from both.
    EXPECT_GT(Brightness(196), 2400);
    EXPECT_LT(Brightness(36), 600);
    EXPECT_GT(Brightness(170), Brightness(36) + 600);
    EXPECT_LT(Brightness(170), Brightness(196) - 300);
    // Packing the three components into one number compares them in a single check.
    EXPECT_EQ(colors[255][1] * 65536 + colors[255][2] * 256 + colors[255][3], 30 * 65536 + 65 * 256 + 110);

    // Every ramp a polygon names runs from faces toward the sky (bright) to faces toward
    // the ground (dark), and is set over all its 32 entries.
    std::set<int> ramps;
    static const std::regex colour("COLOR:(\\d+)");
    for (const std::string& l : Lines(kData + "/OBJECTS")) {
        std::smatch m;
        if (std::regex_match(l, m, colour))
            ramps.insert(std::stoi(m[1]));
    }
    // Without this, a library in which no COLOR line was found would pass, as the loop below would
    // have nothing to check.
    ASSERT_FALSE(ramps.empty());
    for (int base : ramps) {
        SCOPED_TRACE("ramp " + std::to_string(base));
        EXPECT_GT(Brightness(base), 1000);
        // Neighbours may be equally bright, since rounding can make two steps the same. A wholly
        // flat ramp would pass this loop too, so the check after it demands a real difference:
        // with 500 at base + 30, base + 1 must exceed 1000.
        for (int i = 1; i < 32; ++i)
            EXPECT_LE(Brightness(base + i), Brightness(base + i - 1)) << "entry " << base + i;
        EXPECT_GT(Brightness(base + 1), 2 * Brightness(base + 30)) << "tops and bottoms differ";
    }
}

TEST(ShippedColours, EveryCourseFileSetsTheWholeLandscapeAndNothingElse)
{
    for (const Course& c : Courses()) {
        SCOPED_TRACE(c.name);
        const std::vector<int> entries = ColourEntries(kData + "/" + c.name + ".COL");
        ASSERT_FALSE(entries.empty());
        // Interpolated ranges: every line ends a range that began at the line before.
        EXPECT_EQ(entries.front(), 64);
        EXPECT_EQ(entries.back(), 127);
        // Strictly ascending entries rule out duplicates and ranges that run backwards.
        for (size_t i = 1; i < entries.size(); ++i)
            EXPECT_GT(entries[i], entries[i - 1]);
        for (int e : entries)
            EXPECT_TRUE(e >= 64 && e <= 127) << "entry " << e << " belongs to the shapes";
    }
}

// --- Height curves ----------------------------------------------------------------------

TEST(ShippedCurves, EveryTrnHasAFullHeaderAndAscendingPoints)
{
    for (const Course& c : Courses()) {
        SCOPED_TRACE(c.name);
        std::ifstream in(kData + "/" + c.name + ".TRN");
        std::vector<long> v;
        std::string word;
        // The file is read word by word, not number by number: extracting a long from "12x" would
        // take the 12 and hide the rest, while the pattern rejects the whole word.
        while (in >> word) {
            ASSERT_TRUE(std::regex_match(word, std::regex("-?[0-9]+"))) << word;
            v.push_back(std::stol(word));
        }
        // The header takes 18 numbers and the curve needs at least two points of two numbers each.
        // A file of 24 numbers thus holds three points.
        ASSERT_GE(v.size(), 18u + 4u);
        EXPECT_EQ((v.size() - 18) % 2, 0u) << "a height without its partner";
        EXPECT_NE(v[0], 0) << "LIGHTREFLECTION divides";
        for (size_t k = 10; k < 18; ++k)
            EXPECT_TRUE(v[k] >= 0 && v[k] <= 7) << "steepveg entry " << k - 10;
        for (size_t k = 18; k + 1 < v.size(); k += 2) {
            EXPECT_TRUE(v[k] >= 0 && v[k] <= 1023) << "raw height " << v[k];
            EXPECT_TRUE(v[k + 1] >= 0 && v[k + 1] <= 1023) << "final height " << v[k + 1];
            // The first point has no predecessor: v[16] belongs to the header, so comparing with
            // it would mean nothing.
            if (k > 18) {
                EXPECT_GT(v[k], v[k - 2]) << "points ascend";
            }
        }
    }
}

// --- World files ------------------------------------------------------------------------

// Walks a world file by its grammar and reports every line that the reader would skip,
// take for something else, or read only in part.
class StrictWalk {
public:
    // The whole file is loaded here. A missing file leaves no lines, which Run then reports as a
    // file that ends before its EOF line.
    explicit StrictWalk(const std::string& path) : path_(path), lines_(Lines(path)) {}

    // Dispatches on the keyword lines, and Brep and Object consume the lines that belong to them.
    // Problems become test failures, not a return value, and the walk goes on after them, so one
    // wrong line may bring further reports as its remaining lines are taken for keywords. Call it
    // once per object, before using the public members, because the position is not reset.
    void Run()
    {
        for (;;) {
            const std::string* l = Next();
            if (!l) {
                Fail("the file ends before its EOF line");
                return;
            }
            if (*l == "EOF")
                break;
            if (*l == "BREP")
                Brep();
            else if (*l == "OBJECT")
                Object();
            else
                Fail("a line that is no keyword: '" + *l + "'");
        }
        for (size_t i = pos_; i < lines_.size(); ++i)
            if (!lines_[i].empty())
                Fail("text after EOF");
    }

    std::map<std::string, int> goals;  // gate shapes and their numbers
    // Has the same keys as `goals`, with true for a finish gate. Both are filled from a GOAL
    // block, so a shape without one appears in neither.
    std::map<std::string, bool> finish;
    std::vector<std::string> used;     // shapes named by objects, in file order

private:
    const std::string path_;
    const std::vector<std::string> lines_;
    // Index of the next unread line. As Next moves it past the line it returns, it is also the
    // 1-based number of that line, which is what Fail prints.
    size_t pos_ = 0;

    void Fail(const std::string& what) const
    {
        ADD_FAILURE() << path_ << ":" << pos_ << ": " << what;
    }
    // Returns the next line that is neither empty nor a '%' comment, or nullptr at the end. The
    // pointer refers into `lines_`, which is const, so it stays valid as long as the walk; the
    // match groups set by Expect depend on that.
    const std::string* Next()
    {
        while (pos_ < lines_.size()) {
            const std::string& l = lines_[pos_++];
            if (!l.empty() && l[0] != '%')
                return &l;
        }
        return nullptr;
    }
    // The next line, which must match `form` whole; its groups, or nothing.
    bool Expect(const std::regex& form, std::smatch& m, const char* what)
    {
        const std::string* l = Next();
        static std::string none;
        if (!l || !std::regex_match(*l, m, form)) {
            Fail(std::string("expected ") + what + ", found '" + (l ? *l : none) + "'");
            return false;
        }
        return true;
    }
    // Reads a line such as "POLYS:6" and returns 6. After a mismatch it returns -1, so a caller's
    // loop runs zero times.
    int Count(const char* prefix)
    {
        std::smatch m;
        if (!Expect(std::regex(std::string(prefix) + "(\\d+)"), m, prefix))
            return -1;
        return std::stoi(m[1]);
    }
    // Wants three plain decimals with commas and no blanks: "1.5,-2,0" passes, while ".5,0,0" and
    // "1e3,0,0" don't. The line is used up even when it fails, which keeps the walk in step with
    // the file.
    void Vector(const char* what)
    {
        static const std::regex f("-?\\d+(\\.\\d+)?,-?\\d+(\\.\\d+)?,-?\\d+(\\.\\d+)?");
        std::smatch m;
        Expect(f, m, what);
    }
    // Expects a name, an optional GOAL block, the number of looks, and then for each look its
    // vertices followed by its polygons. A broken heading ends the shape early, since the counts
    // that follow could not be relied on.
    void Brep()
    {
        std::smatch m;
        if (!Expect(std::regex("NAME:(\\S+)"), m, "NAME:"))
            return;
        // Copied out because `m` is reused for the GOAL line.
        const std::string name = m[1];
        const std::string* l = Next();
        // A copy that outlives the match below, whose groups point into it. It is empty at the end
        // of the file, which then fails as a missing LOOKS line.
        std::string looksLine = l ? *l : "";
        if (l && *l == "GOAL") {
            if (!Expect(std::regex("(\\d+),([01])"), m, "gate number and finish flag"))
                return;
            goals[name] = std::stoi(m[1]);
            finish[name] = m[2] == "1";
            l = Next();
            looksLine = l ? *l : "";
        }
        if (!std::regex_match(looksLine, m, std::regex("LOOKS:(\\d+)"))) {
            Fail("expected LOOKS:, found '" + looksLine + "'");
            return;
        }
        for (int look = std::stoi(m[1]); look > 0; --look) {
            const int verts = Count("VERTICES:");
            for (int v = 0; v < verts; ++v)
                Vector("a vertex");
            const int polys = Count("POLYS:");
            for (int p = 0; p < polys; ++p)
                Polygon(verts);
        }
    }
    // Reads one polygon: an optional DEPTH line, the colour, the number of points and the point
    // indexes. Indexes count from 0 within the current look, so with 8 vertices 7 is the last
    // valid one.
    void Polygon(int verts)
    {
        std::smatch m;
        const std::string* l = Next();
        if (l && std::regex_match(*l, m, std::regex("DEPTH:(\\d+)"))) {
            if (std::stoi(m[1]) >= verts)
                Fail("DEPTH outside the look");
            l = Next();
        }
        if (!l || !std::regex_match(*l, m, std::regex("COLOR:(\\d+)"))) {
            Fail("expected COLOR:");
            return;
        }
        // The bases that pass are 1 to 32 and 128 to 223: a ramp from 32 ends at 63, just below
        // the landscape, and one from 223 ends at 254.
        const int colour = std::stoi(m[1]);
        // A ramp of 32 clear of the crash colour, the landscape and the sky.
        EXPECT_TRUE(colour >= 1 && colour + 31 < 255 && (colour + 31 < 64 || colour > 127))
            << path_ << ":" << pos_ << ": ramp " << colour;
        const int points = Count("POLYPOINTS:");
        // A count of -1 was already reported by Count, so it is not reported a second time as too
        // few points.
        if (points >= 0 && points < 3)
            Fail("a polygon of fewer than 3 points");
        for (int p = 0; p < points; ++p)
            if (Expect(std::regex("(\\d+)"), m, "a point index") && std::stoi(m[1]) >= verts)
                Fail("a point outside the look");
    }
    // The four vectors are read even when the USE line is wrong, so the next keyword is found
    // where it should be. A shape placed twice is listed twice in `used`, which lets the course
    // test notice repeated gates.
    void Object()
    {
        std::smatch m;
        if (Expect(std::regex("USE:(\\S+)"), m, "USE:"))
            used.push_back(m[1]);
        Vector("the position");
        Vector("column c1");
        Vector("column c2");
        Vector("column c3");
    }
};

// Reads the shape library and a course file as the game does; restores the shape list.
class ShippedWorld : public testing::Test {
protected:
    // Head of the shape list before the test. The polygon test walks from pBRepList up to this
    // pointer, and so visits the shapes its own read put in front.
    CBRep* savedShapes = nullptr;
    void SetUp() override
    {
        RemoveAllObject();
        savedShapes = pBRepList;
    }
    // Shapes live for the whole run, so the ones a test read stay in the list.
    void TearDown() override { RemoveAllObject(); }
    // Reads one file; what it printed goes into `printed`.
    static WorldRead Read(const std::string& path, std::string& printed)
    {
        testing::internal::CaptureStdout();
        const WorldRead r = ReadWholeFile(path.c_str());
        printed = testing::internal::GetCapturedStdout();
        return r;
    }
};

TEST_F(ShippedWorld, ShapeLibraryFollowsTheFormatToTheLetter)
{
    StrictWalk walk(kData + "/OBJECTS");
    walk.Run();
    EXPECT_TRUE(walk.used.empty()) << "the library places no object";
    std::string printed;
    // The game's reader must agree with the strict walk: a good result, no refusals and no printed
    // message. The walk alone shows that the text is well formed, not that the game accepts it.
    EXPECT_EQ(Read(kData + "/OBJECTS", printed), WorldRead::Ok);
    EXPECT_EQ(readRefusals, 0);
    EXPECT_EQ(printed, "");
    ASSERT_NE(GetBRep("glider1"), nullptr);
    ASSERT_NE(GetBRep("glider2"), nullptr);
    for (int n = 1; n <= 15; ++n) {
        const CBRep* gate = GetBRep(("gate" + std::to_string(n)).c_str());
        const CBRep* fin = GetBRep(("finish" + std::to_string(n)).c_str());
        ASSERT_TRUE(gate && fin) << n;
        EXPECT_TRUE(gate->isgoal && gate->goalnumber == n && !gate->isfinish);
        EXPECT_TRUE(fin->isgoal && fin->goalnumber == n && fin->isfinish);
        // The opening: first vertex top-left, last bottom-right, 8 wide and 6 high.
        for (const CBRep* b : {gate, fin}) {
            // Just the first look is measured. The left edge has the larger X, so the width is
            // left minus right, and the height is top minus bottom along Z.
            const CLook* look = b->m_pLookList;
            const CVector tl = look->m_pVertList[0].m_vCorner;
            const CVector br = look->m_pVertList[look->m_nVertNum - 1].m_vCorner;
            EXPECT_FLOAT_EQ(tl.X - br.X, 8.0f);
            EXPECT_FLOAT_EQ(tl.Y, br.Y);
            EXPECT_FLOAT_EQ(tl.Z - br.Z, 6.0f);
        }
    }
}

TEST_F(ShippedWorld, EveryPolygonOfTheLibraryIsFlatAndConvex)
{
    std::string printed;
    ASSERT_EQ(Read(kData + "/OBJECTS", printed), WorldRead::Ok);
    int polygons = 0;
    for (const CBRep* b = pBRepList; b != savedShapes; b = b->m_pLink) {
        const CLook* look = b->m_pLookList;
        ASSERT_NE(look, nullptr) << b->m_sName;
        for (int k = 0; k < look->m_nPolyNum; ++k, ++polygons) {
            const CPolygon& p = look->m_pPolyList[k];
            // The index wraps round, so the corner checks can run past the last point: in a
            // polygon of 4, at(4) is point 0 and at(5) is point 1.
            auto at = [&](int i) { return look->m_pVertList[p.m_pVertTab[i % p.m_nVertNum]].m_vCorner; };
            // The normal the game shades with: from the first three points.
            CVector n = (at(1) - at(0)) / (at(2) - at(0));
            // A normal of almost no length has no direction, and the next line divides by that
            // length.
            ASSERT_GT(n.Len(), 1e-5f) << b->m_sName << " polygon " << k << ": first three points in a line";
            n = (1.0f / n.Len()) * n;
            for (int i = 0; i < p.m_nVertNum; ++i) {
                // With a unit normal this is the point's distance from the plane through the first
                // point; 0.002 leaves room for rounded coordinates.
                EXPECT_NEAR(n * (at(i) - at(0)), 0.0f, 2e-3f) << b->m_sName << " polygon " << k << " not flat";
                // The cross product of two successive edges points along the normal where the
                // outline turns the same way as at the start, and against it at a dent. A corner
                // on a straight line gives 0 and fails as well.
                const CVector turn = (at(i + 1) - at(i)) / (at(i + 2) - at(i + 1));
                EXPECT_GT(turn * n, 0.0f) << b->m_sName << " polygon " << k << " not convex at point " << i;
            }
        }
    }
    // Guards against a loop that passes because it found few shapes or none.
    EXPECT_GT(polygons, 1000);
}

TEST_F(ShippedWorld, EveryCourseFileReadsWholeWithNumberedGatesAndOneFinish)
{
    StrictWalk library(kData + "/OBJECTS");
    library.Run();
    std::string printed;
    // The library is read before the courses because their objects name its shapes. One read is
    // enough: removing the objects after a course leaves the shapes in the list.
    ASSERT_EQ(Read(kData + "/OBJECTS", printed), WorldRead::Ok);
    for (const Course& c : Courses()) {
        SCOPED_TRACE(c.name);
        const std::string path = kData + "/" + c.name + ".OBJ";
        StrictWalk walk(path);
        walk.Run();
        EXPECT_EQ(Read(path, printed), WorldRead::Ok);
        EXPECT_EQ(readRefusals, 0);
        EXPECT_EQ(printed.find("Unknown BREP"), std::string::npos) << printed;
        EXPECT_EQ(printed, "");

        std::vector<int> numbers;
        int finishes = 0, finishNumber = -1;
        for (const std::string& shape : walk.used) {
            ASSERT_TRUE(library.goals.count(shape) || GetBRep(shape.c_str())) << shape;
            // Shapes that are not gates in the library are scenery and take no part in the
            // numbering.
            if (!library.goals.count(shape))
                continue;
            numbers.push_back(library.goals[shape]);
            if (library.finish[shape]) {
                ++finishes;
                finishNumber = library.goals[shape];
            }
        }
        // Once sorted, the numbers must equal their position plus one, which catches gaps and
        // repeats alike: 1, 2, 2, 4 fails at the third place, where 3 is expected. The upper limit
        // of 15 matches the gates that the library test looks for.
        std::sort(numbers.begin(), numbers.end());
        EXPECT_GE(numbers.size(), 8u);
        EXPECT_LE(numbers.size(), 15u);
        for (size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(numbers[i], static_cast<int>(i) + 1) << "gates numbered 1, 2, 3...";
        EXPECT_EQ(finishes, 1);
        EXPECT_EQ(finishNumber, static_cast<int>(numbers.size())) << "the finish comes last";
        RemoveAllObject();
    }
}

TEST_F(ShippedWorld, TheGateOfTheDesignersGuideReadsAsAGate)
{
    // The worked example of docs/COURSES.md, copied out of its code block.
    std::ifstream in(kData + "/../docs/COURSES.md");
    std::string text, l;
    // Collects the lines from the first BREP through the first EOF after it. If the guide is
    // missing, the text stays empty and the assertion below stops the test.
    bool inside = false;
    while (std::getline(in, l)) {
        if (l == "BREP")
            inside = true;
        if (inside)
            text += l + "\n";
        if (inside && l == "EOF")
            break;
    }
    ASSERT_NE(text.find("NAME:plaingate4"), std::string::npos);
    // The process number keeps test processes that run at the same time from sharing this file.
    const fs::path path = fs::temp_directory_path() / ("kalven-guide-" + std::to_string(getpid()));
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the walk opens the file.
    std::ofstream(path) << text;
    StrictWalk walk(path.string());
    walk.Run();
    std::string printed;
    EXPECT_EQ(Read(path.string(), printed), WorldRead::Ok);
    fs::remove(path);
    EXPECT_EQ(readRefusals, 0);
    const CBRep* gate = GetBRep("plaingate4");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->isgoal && gate->goalnumber == 4 && !gate->isfinish);
    const CLook* look = gate->m_pLookList;
    ASSERT_EQ(look->m_nPolyNum, 6);
    const CVector tl = look->m_pVertList[0].m_vCorner;
    const CVector br = look->m_pVertList[look->m_nVertNum - 1].m_vCorner;
    EXPECT_FLOAT_EQ(tl.X - br.X, 8.0f);
    EXPECT_FLOAT_EQ(tl.Z - br.Z, 6.0f);
    // Each pair of polygons faces both ways: normals along -Y, then +Y.
    for (int k = 0; k < 6; ++k) {
        const CPolygon& p = look->m_pPolyList[k];
        const CVector a = look->m_pVertList[p.m_pVertTab[0]].m_vCorner;
        const CVector b = look->m_pVertList[p.m_pVertTab[1]].m_vCorner;
        const CVector c = look->m_pVertList[p.m_pVertTab[2]].m_vCorner;
        const CVector n = (b - a) / (c - a);
        // Polygons 0, 2 and 4 must have a negative Y in their normal, and 1, 3 and 5 a positive
        // one. The sign is enough, so the normal is not scaled to unit length.
        EXPECT_LT(k % 2 ? -n.Y : n.Y, 0.0f) << "polygon " << k;
    }
}

// --- The course designer's tool on the shipped courses ----------------------------------

// A scratch copy of the data directory, where the tool runs as a designer would run it.
class ShippedTool : public testing::Test {
protected:
    fs::path dir;
    // mkdtemp replaces the X's in the string itself, so `templ` holds the real name afterwards. A
    // new directory per test lets flights run side by side without sharing files.
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "kalven-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
        fs::copy(kData, dir, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs "kalven-tool ARGS" in the copy; its output and exit status.
    int Tool(const std::string& args, std::string& output) const
    {
        // The cd happens in the shell that runs the command, so the test's own working directory
        // stays as it was. The paths are quoted, but `args` is not, so the shell splits it into
        // separate arguments.
        const std::string cmd = "cd '" + dir.string() + "' && '" KALVEN_TOOL "' " + args + " 2>&1";
        return test_support::RunCommand(cmd, output);
    }
};

TEST_F(ShippedTool, EveryCoursePassesTheCheck)
{
    for (const Course& c : Courses()) {
        std::string out;
        EXPECT_EQ(Tool("check " + c.name, out), 0) << out;
        // The output is compared whole, so an extra warning fails the test even when the exit
        // status is 0.
        EXPECT_EQ(out, c.name + ": no problems\n");
    }
}

// Every course flown to the finish by one and by two gliders and both pilots: one test per
// flight, so that CTest flies them side by side.
struct ShippedFlight {
    // Owns its text, because the course list it is copied from is gone once the flights are built.
    // The other two fields point to string literals.
    std::string course;
    const char* pilot;
    const char* players;
};

// Combines two pilots with two player counts, so each course gives four flights: five courses make
// 20 tests.
std::vector<ShippedFlight> ShippedFlights()
{
    std::vector<ShippedFlight> flights;
    for (const Course& c : Courses())
        for (const char* pilot : {"careful", "racing"})
            for (const char* players : {"1", "2"})
                flights.push_back({c.name, pilot, players});
    return flights;
}

class ShippedToolFlight : public ShippedTool, public testing::WithParamInterface<ShippedFlight> {};

TEST_P(ShippedToolFlight, ReachesTheFinishWithoutACrash)
{
    const ShippedFlight& f = GetParam();
    std::string out;
    // The exit status alone is not relied on: the output must also report the finish and must not
    // contain "crash".
    EXPECT_EQ(Tool("fly " + f.course + " --players " + f.players + " --pilot " + f.pilot, out), 0) << out;
    EXPECT_NE(out.find("course finished"), std::string::npos) << out;
    EXPECT_EQ(out.find("crash"), std::string::npos) << out;
}

// The names are built from the parameters, as in "ABC_careful_2players" for a course ABC.
// GoogleTest wants them unique and made of letters, digits and underscores, which holds while
// course names are distinct and keep to the capitals and digits that the course list test demands.
INSTANTIATE_TEST_SUITE_P(EveryCourse, ShippedToolFlight, testing::ValuesIn(ShippedFlights()),
                         [](const testing::TestParamInfo<ShippedFlight>& info) {
                             const ShippedFlight& f = info.param;
                             return f.course + "_" + f.pilot + "_" + f.players + "players";
                         });

}  // namespace
