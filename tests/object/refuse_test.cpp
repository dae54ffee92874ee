// What a world file gets wrong is refused with a message naming file and line, and
// never read or written out of bounds: bad indices, huge counts, long names and lines,
// plain junk.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/object/object_util.h"

namespace {

using objtest::CountObjects;
using objtest::ExpectSaneShapes;
using objtest::ExpectSaneWorld;
using objtest::Gates;
using objtest::WorldFileTest;

// The file's own path stands where a message names it.
std::string Named(const std::string& text, const std::string& path)
{
    std::string out;
    // Just the expected text is searched, so an '@' inside the path itself does no harm.
    for (char c : text)
        out += c == '@' ? path : std::string(1, c);
    return out;
}

const char* const kSquare = "VERTICES:4\n0,0,0\n1,0,0\n1,1,0\n0,1,0\n";

// The check returns void because the ASSERT macros need that. A failed ASSERT leaves just the
// check, and the loop goes on with the sanity tests and the next case.
struct RefuseCase {
    const char* what;
    std::string text;
    WorldRead status;
    std::string printed;          // '@' stands for the file's path
    std::function<void()> check;  // what is left after reading
};

// Shape names differ from case to case, so a GetBRep in a check cannot find a shape left by an
// earlier one. A bad point or depth index costs one polygon; a count over its limit costs the
// whole shape.
TEST_F(WorldFileTest, RefusalsNameFileAndLineAndKeepTheRest)
{
    const std::string square = kSquare;
    // Placed behind a faulty polygon, it shows that the reader consumed the faulty one's remaining
    // lines and is back in step.
    const std::string tri = "COLOR:9\nPOLYPOINTS:3\n0\n1\n2\n";  // a good polygon
    // One character more than a shape name may have.
    const std::string n100(100, 'n');
    const RefuseCase cases[] = {
        {"point index past the vertices: that polygon is left out",
         "BREP\nNAME:rp1\nLOOKS:1\n" + square + "POLYS:2\nCOLOR:8\nPOLYPOINTS:3\n0\n7\n1\n" + tri +
             "EOF\n",
         WorldRead::Refused, "@:13: polygon point 7 outside the look's 4 vertices\n",
         [] {
             // The refused polygon takes no slot: the good one, second in the file, ends up at
             // index 0 and is known by its colour 9.
             const CLook* k = GetBRep("rp1")->m_pLookList;
             ASSERT_EQ(k->m_nPolyNum, 1);
             EXPECT_EQ(k->m_pPolyList[0].m_nColor, 9);
         }},
        {"negative point index",
         "BREP\nNAME:rp2\nLOOKS:1\n" + square + "POLYS:1\nCOLOR:8\nPOLYPOINTS:3\n-1\n0\n1\nEOF\n",
         WorldRead::Refused, "@:12: polygon point -1 outside the look's 4 vertices\n",
         [] { EXPECT_EQ(GetBRep("rp2")->m_pLookList->m_nPolyNum, 0); }},
        {"only the first fault of a polygon is told",
         "BREP\nNAME:rp3\nLOOKS:1\n" + square +
             "POLYS:1\nDEPTH:9\nCOLOR:8\nPOLYPOINTS:3\n5\n6\n1\nEOF\n",
         WorldRead::Refused, "@:10: polygon depth vertex 9 outside the look's 4 vertices\n",
         [] { EXPECT_EQ(GetBRep("rp3")->m_pLookList->m_nPolyNum, 0); }},
        {"points of a look without vertices",
         "BREP\nNAME:rp4\nLOOKS:1\nVERTICES:-2\nPOLYS:1\n" + tri + "EOF\n", WorldRead::Refused,
         "@:8: polygon point 0 outside the look's 0 vertices\n",
         [] {
             // The count of -2 is taken as 0, so even point 0 is outside. Points 1 and 2 are as
             // bad but go unmentioned, as the first fault of a polygon silences the others.
             const CLook* k = GetBRep("rp4")->m_pLookList;
             EXPECT_EQ(k->m_nVertNum, 0);
             EXPECT_EQ(k->m_nPolyNum, 0);
         }},
        {"a polygon of no points (a negative count) and of two",
         "BREP\nNAME:rp5\nLOOKS:1\n" + square +
             "POLYS:3\nCOLOR:1\nPOLYPOINTS:-5\nCOLOR:2\nPOLYPOINTS:2\n0\n1\n" + tri + "EOF\n",
         WorldRead::Refused,
         "@:11: polygon of 0 points, fewer than 3\n@:13: polygon of 2 points, fewer than 3\n",
         [] { EXPECT_EQ(GetBRep("rp5")->m_pLookList->m_nPolyNum, 1); }},
        {"too many vertices: the shape is refused, the next one read",
         "BREP\nNAME:rp6\nLOOKS:1\nVERTICES:10001\n0,0,0\nPOLYS:0\n"
         "BREP\nNAME:rp6b\nLOOKS:0\nEOF\n",
         WorldRead::Refused, "@:4: 10001 vertices, more than 10000\n",
         [] {
             // The reader must pass over the leftover lines of rp6 and pick up again at the next
             // BREP.
             EXPECT_EQ(GetBRep("rp6"), nullptr);
             EXPECT_NE(GetBRep("rp6b"), nullptr);
         }},
        {"too many looks", "BREP\nNAME:rp7\nLOOKS:65\nEOF\n", WorldRead::Refused,
         "@:3: 65 looks, more than 64\n", [] { EXPECT_EQ(GetBRep("rp7"), nullptr); }},
        {"a refused second look takes the whole shape",
         "BREP\nNAME:rp8\nLOOKS:2\nVERTICES:0\nPOLYS:0\nVERTICES:0\nPOLYS:10001\nEOF\n",
         WorldRead::Refused, "@:7: 10001 polygons, more than 10000\n",
         [] { EXPECT_EQ(GetBRep("rp8"), nullptr); }},
        {"too many polygon points",
         "BREP\nNAME:rp9\nLOOKS:1\nVERTICES:0\nPOLYS:1\nCOLOR:1\nPOLYPOINTS:10001\nEOF\n",
         WorldRead::Refused, "@:7: 10001 polygon points, more than 10000\n",
         [] { EXPECT_EQ(GetBRep("rp9"), nullptr); }},
        {"a shape name over 99 characters",
         "BREP\nNAME:" + n100 + "\nLOOKS:0\nEOF\n", WorldRead::Refused,
         "@:2: shape name longer than 99 characters\n",
         [n100] { EXPECT_EQ(GetBRep(n100.c_str()), nullptr); }},
        {"an object naming its shape in over 99 characters is dropped, its block read",
         "BREP\nNAME:rp10\nLOOKS:0\nOBJECT\nUSE:" + n100 + "\n0,0,0\n1,0,0\n0,1,0\nEOF\n"
         "OBJECT\nUSE:rp10\n0,0,0\n1,0,0\n0,1,0\n0,0,1\nEOF\n",
         WorldRead::Refused, "@:5: shape name longer than 99 characters\n",
         [] {
             // The first object's fourth line is EOF. It has to be consumed as part of the block
             // of four lines; were the block left unread, that EOF would end the reading and the
             // second object would be lost.
             ASSERT_EQ(CountObjects(), 1);
             EXPECT_EQ(pGameWorld->brep, GetBRep("rp10"));
         }},
        {"a vertex beyond the float range refuses the shape",
         "BREP\nNAME:rp11\nLOOKS:1\nVERTICES:1\n1e39,0,0\nPOLYS:0\nEOF\n", WorldRead::Refused,
         "@:5: coordinate beyond the float range\n",
         [] { EXPECT_EQ(GetBRep("rp11"), nullptr); }},
        {"an object placed beyond the float range is dropped",
         "BREP\nNAME:rp12\nLOOKS:0\nOBJECT\nUSE:rp12\n0,0,0\n1,0,0\n0,-1e39,0\n0,0,1\nEOF\n",
         WorldRead::Refused, "@:8: coordinate beyond the float range\n",
         [] { EXPECT_EQ(CountObjects(), 0); }},
        {"a gate shape showing no vertex makes no gate; the object stays",
         "BREP\nNAME:rp13\nGOAL\n2,0\nLOOKS:1\nVERTICES:0\nPOLYS:0\n"
         "BREP\nNAME:rp14\nGOAL\n3,0\nLOOKS:0\n"
         "OBJECT\nUSE:rp13\n0,0,0\n1,0,0\n0,1,0\n0,0,1\n"
         "OBJECT\nUSE:rp14\n0,0,0\n1,0,0\n0,1,0\n0,0,1\nEOF\n",
         WorldRead::Refused,
         "@:14: gate shape rp13 shows no vertex: no gate made\n"
         "@:20: gate shape rp14 shows no vertex: no gate made\n",
         [] {
             // One shape has a look without vertices, the other no look at all. Both messages name
             // the USE line, 14 and 20, since the gate is made for the object and not for the
             // shape.
             EXPECT_EQ(CountObjects(), 2);
             EXPECT_EQ(pAllGoals, nullptr);
         }},
        {"a gate shape of one vertex: both corners there",
         "BREP\nNAME:rp15\nGOAL\n2,0\nLOOKS:1\nVERTICES:1\n1,2,3\nPOLYS:0\n"
         "OBJECT\nUSE:rp15\n10,0,0\n1,0,0\n0,1,0\n0,0,1\nEOF\n",
         WorldRead::Ok, "",
         [] {
             // The vertex (1,2,3) placed at (10,0,0) with unit axes lands on (11,2,3). Being the
             // sole vertex it is both corners, so X can be read from one and Z from the other.
             ASSERT_EQ(Gates().size(), 1u);
             EXPECT_EQ(pAllGoals->m_vTopLeft.X, 11.0f);
             EXPECT_EQ(pAllGoals->m_vBottomRight.Z, 3.0f);
         }},
    };
    for (const RefuseCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, CountObjects and pGameWorld in a check would also see the objects of
        // earlier cases.
        RemoveAllObject();
        // Has to be taken before the read, which adds shapes to this list.
        const CBRep* before = pBRepList;
        std::string printed;
        EXPECT_EQ(ReadCapturing(c.text, printed), c.status);
        // The whole output is compared, so an extra message fails as surely as a missing one, and
        // an accepted file must print nothing.
        EXPECT_EQ(printed, Named(c.printed, Path("T.OBJ")));
        c.check();
        ExpectSaneShapes(before);
        ExpectSaneWorld();
    }
}

TEST_F(WorldFileTest, TheLimitsThemselvesAreAccepted)
{
    // 64 looks; the shown one has 10000 vertices and 10000 polygons, the first of
    // them of 10000 points.
    std::string text = "BREP\nNAME:atlimit\nLOOKS:64\n";
    // These 63 empty looks come first; the big one below is the 64th. It is the one found at
    // m_pLookList later, so the look read last heads the list.
    for (int i = 0; i < 63; ++i)
        text += "VERTICES:0\nPOLYS:0\n";
    text += "VERTICES:10000\n";
    for (int i = 0; i < 10000; ++i)
        text += std::to_string(i) + ",0,0\n";
    text += "POLYS:10000\nCOLOR:1\nPOLYPOINTS:10000\n";
    // The points run down from 9999 to 0. The first is thus the highest valid index, and with no
    // DEPTH line it also becomes the depth vertex, checked as 9999 below.
    for (int i = 0; i < 10000; ++i)
        text += std::to_string(9999 - i) + "\n";
    // Starts at 1 because the polygon of 10000 points is already written: 1 + 9999 make 10000.
    for (int p = 1; p < 10000; ++p)
        text += "COLOR:1\nPOLYPOINTS:3\n0\n1\n2\n";
    const CBRep* before = pBRepList;
    ASSERT_EQ(Read(text + "EOF\n"), WorldRead::Ok);
    const CLook* k = GetBRep("atlimit")->m_pLookList;
    EXPECT_EQ(k->m_nVertNum, 10000);
    EXPECT_EQ(k->m_nPolyNum, 10000);
    EXPECT_EQ(k->m_pPolyList[0].m_nVertNum, 10000);
    EXPECT_EQ(k->m_pPolyList[0].m_ndepth, 9999);
    ExpectSaneShapes(before);
}

// Same checks as above on files from the data directory, read by their own path, which is
// therefore what the messages must name.
TEST_F(WorldFileTest, HostileFixtureFilesAreReadSafely)
{
    struct Case {
        const char* file;
        std::string printed;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"hostile.txt",
         "@:4: 2147483647 looks, more than 64\n"
         "@:9: 2147483647 vertices, more than 10000\n"
         "@:15: 10001 polygons, more than 10000\n"
         "@:22: 10001 polygon points, more than 10000\n"
         "@:35: polygon point 7 outside the look's 4 vertices\n"
         "@:37: polygon depth vertex 4 outside the look's 4 vertices\n"
         "@:43: polygon depth vertex -2 outside the look's 4 vertices\n"
         "@:50: polygon of 2 points, fewer than 3\n"
         "@:55: polygon point -1 outside the look's 4 vertices\n"
         "@:69: coordinate beyond the float range\n"
         "@:79: gate shape emptygate shows no vertex: no gate made\n"
         "@:86: coordinate beyond the float range\n",
         [] {
             for (const char* gone : {"hugelooks", "hugeverts", "hugepolys", "hugepoints",
                                      "farvertex"})
                 EXPECT_EQ(GetBRep(gone), nullptr) << gone;
             // Faults inside polygons leave the shape itself standing, with its one good polygon.
             const CLook* k = GetBRep("badpolys")->m_pLookList;
             ASSERT_EQ(k->m_nPolyNum, 1);
             EXPECT_EQ(k->m_pPolyList[0].m_nColor, 6);
             EXPECT_EQ(k->m_pPolyList[0].m_ndepth, 3);
             ASSERT_EQ(CountObjects(), 2);
             // World order is survivor, then emptygate: the object whose shape can make no gate is
             // still linked in.
             EXPECT_EQ(pGameWorld->brep, GetBRep("survivor"));
             EXPECT_EQ(pGameWorld->m_pLink->brep, GetBRep("emptygate"));
             EXPECT_EQ(pAllGoals, nullptr);
         }},
        {"longlines.txt", "@:6: shape name longer than 99 characters\n",
         [] {
             const CBRep* cut = GetBRep("cutname");
             ASSERT_NE(cut, nullptr);  // opened by the rest of a cut line
             EXPECT_EQ(cut->m_pLookList, nullptr);
             const CLook* k = GetBRep("longvertex")->m_pLookList;
             ASSERT_EQ(k->m_nVertNum, 1);
             EXPECT_EQ(k->m_pVertList[0].m_vCorner.Z, 3.0f);
             EXPECT_EQ(k->m_nPolyNum, 0);  // "junk", the rest of the vertex line, was POLYS
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RemoveAllObject();
        const CBRep* before = pBRepList;
        const std::string path = objtest::DataFile(c.file);
        testing::internal::CaptureStdout();
        EXPECT_EQ(ReadWholeFile(path.c_str()), WorldRead::Refused);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), Named(c.printed, path));
        c.check();
        ExpectSaneShapes(before);
        ExpectSaneWorld();
    }
}

TEST_F(WorldFileTest, EndlessRefusalsPrintAHundredLines)
{
    std::string text;
    // Every object names a shape that does not exist, which is one refusal. Those with even i also
    // have a position beyond the float range, a second one.
    for (int i = 0; i < 150; ++i)
        text += i % 2 ? "OBJECT\nUSE:nothere\n0,0,0\n1,0,0\n0,1,0\n0,0,1\n"
                      : "OBJECT\nUSE:nothere\n1e39,0,0\n1,0,0\n0,1,0\n0,0,1\n";
    std::string printed;
    EXPECT_EQ(ReadCapturing(text + "EOF\n", printed), WorldRead::Refused);
    // 150 missing shapes and 75 bad positions: the counter goes on after printing has stopped.
    EXPECT_EQ(readRefusals, 150 + 75);
    // The extra line is the closing note that more problems are not shown.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), MAX_REFUSAL_LINES + 1);
    EXPECT_NE(printed.find(Path("T.OBJ") + ": more problems, not shown\n"), std::string::npos);
    EXPECT_EQ(CountObjects(), 0);
}

// What the junk amounts to is left open: both Ok and Refused pass, and the output is captured just
// to be dropped. Missing fails, since then the file was not read and the test would prove nothing.
TEST_F(WorldFileTest, BinaryJunkIsReadSafely)
{
    const CBRep* before = pBRepList;
    testing::internal::CaptureStdout();
    const WorldRead r = ReadWholeFile(objtest::DataFile("junk.bin").c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_NE(r, WorldRead::Missing);
    ExpectSaneShapes(before);
    ExpectSaneWorld();
}

}  // namespace
