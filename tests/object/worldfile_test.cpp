// Reading shape libraries and course files: blocks, looks, depth lines, gates, order.
#include <string>
#include <vector>

#include "tests/object/object_util.h"

namespace {

using objtest::CountObjects;
using objtest::Gates;
using objtest::Picture;
using objtest::WorldFileTest;

// A triangle look: VERTICES, the three vertices, one polygon.
std::string Triangle(const std::string& poly_first_line = "COLOR:16")
{
    // Three vertices, then one polygon whose points are indices from 0 into them, one to a line.
    return "VERTICES:3\n0,0,0\n1,0,0\n0,0,1\nPOLYS:1\n" + poly_first_line +
           "\nPOLYPOINTS:3\n0\n1\n2\n";
}

std::string Shape(const std::string& name, const std::string& looks)
{
    // looks holds everything after the name, so a GOAL block can go in front of the LOOKS line.
    return "BREP\nNAME:" + name + "\n" + looks;
}

std::string Object(const std::string& use, const std::string& pos = "0,0,0")
{
    // The three lines after the position are the columns c1, c2 and c3, here the identity. The
    // block has no end mark; it is always these six lines.
    return "OBJECT\nUSE:" + use + "\n" + pos + "\n1,0,0\n0,1,0\n0,0,1\n";
}

TEST_F(WorldFileTest, SingleEofLineAddsNothing)
{
    // Shapes outlive the world they were read for, so the list is compared with its state before
    // the read and not with null.
    CBRep* before = pBRepList;
    EXPECT_EQ(Read("EOF\n"), WorldRead::Ok);
    EXPECT_EQ(pBRepList, before);
    EXPECT_EQ(pGameWorld, nullptr);
    EXPECT_EQ(pAllGoals, nullptr);
}

TEST_F(WorldFileTest, MissingFileChangesNothing)
{
    CBRep* before = pBRepList;
    EXPECT_EQ(ReadWholeFile(Path("NONE.OBJ").c_str()), WorldRead::Missing);
    // On Linux fopen can open a directory for reading and the failure comes at the first read, so
    // this is a case apart from a name that does not exist.
    std::filesystem::create_directory(Path("DIR.OBJ"));
    EXPECT_EQ(ReadWholeFile(Path("DIR.OBJ").c_str()), WorldRead::Missing);
    EXPECT_EQ(pBRepList, before);
    EXPECT_EQ(pGameWorld, nullptr);
}

TEST_F(WorldFileTest, CommentsEmptyLinesAndCrLfChangeNothing)
{
    // The line between the two blocks must be skipped without ending the read. 2e1 tries the
    // exponent form and shows up as 20 in the picture below.
    const std::string base = Shape("sk1", "LOOKS:2\n" + Triangle() +
                                              "VERTICES:2\n5,6,7\n-1.5,2e1,0\nPOLYS:0\n") +
                             "some ignored line\n" + Object("sk1", "1,2,3") + "EOF\n";
    // Variant texts: a comment and an empty line after every line; CR LF line ends.
    std::string commented, crlf;
    for (size_t at = 0, nl; (nl = base.find('\n', at)) != std::string::npos; at = nl + 1) {
        const std::string l = base.substr(at, nl - at);
        commented += "% comment\n\n" + l + "\n";
        crlf += l + "\r\n";
    }
    std::vector<std::string> pictures;
    // Each pass adds another sk1. GetBRep finds the newest, so each picture is of the text just
    // read.
    for (const std::string& text : {base, commented, crlf}) {
        RemoveAllObject();
        ASSERT_EQ(Read(text), WorldRead::Ok);
        ASSERT_NE(GetBRep("sk1"), nullptr);
        pictures.push_back(Picture(GetBRep("sk1")));
        ASSERT_EQ(CountObjects(), 1);
        EXPECT_EQ(pGameWorld->m_vPosition.Z, 3.0f);
    }
    // The look read last comes first. Without a DEPTH line the depth is the polygon's first point,
    // here 0.
    EXPECT_EQ(pictures[0],
              "sk1 goal 0 0 0\nlook (5,6,7) (-1.5,20,0)\nlook (0,0,0) (1,0,0) (0,0,1)\n"
              "  poly color 16 depth 0 points 0 1 2");
    EXPECT_EQ(pictures[1], pictures[0]);
    EXPECT_EQ(pictures[2], pictures[0]);
}

TEST_F(WorldFileTest, NoLooksGivesNoLookList)
{
    // The third count is the least 32-bit integer, where negating or counting down would overflow;
    // the fourth has no number at all.
    for (const char* looks : {"LOOKS:0\n", "LOOKS:-3\n", "LOOKS:-2147483648\n", "LOOKS:\n"}) {
        RemoveAllObject();
        ASSERT_EQ(Read(Shape("bare", looks) + Object("bare") + "EOF\n"), WorldRead::Ok) << looks;
        const CBRep* b = GetBRep("bare");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_pLookList, nullptr) << looks;
        EXPECT_EQ(b->isgoal, 0);
        ASSERT_EQ(CountObjects(), 1) << looks;  // kept: it shows nothing, but has a shape
        EXPECT_EQ(pGameWorld->brep, b);
        EXPECT_EQ(pGameWorld->m_pCurLook, nullptr);
    }
}

TEST_F(WorldFileTest, LooksFormARingAndTheLastReadIsShown)
{
    // Each look has its own number of vertices, which tells it apart in the ring.
    const std::string one = "VERTICES:1\n1,0,0\nPOLYS:0\n";
    const std::string two = "VERTICES:2\n1,0,0\n2,0,0\nPOLYS:0\n";
    const std::string three = "VERTICES:3\n1,0,0\n2,0,0\n3,0,0\nPOLYS:0\n";
    ASSERT_EQ(Read(Shape("ring2", "LOOKS:2\n" + one + two) +
                   Shape("ring3", "LOOKS:3\n" + one + two + three) +
                   Shape("ring1", "LOOKS:1\n" + one) + Object("ring2") + "EOF\n"),
              WorldRead::Ok);
    const CLook* second = GetBRep("ring2")->m_pLookList;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_nVertNum, 2);
    const CLook* first = second->m_pLink;
    EXPECT_EQ(first->m_nVertNum, 1);
    EXPECT_EQ(first->m_pLink, second);
    EXPECT_EQ(pGameWorld->m_pCurLook, second);

    // The ring leads from the look read last back to the first and round again: 3, 2, 1, 3.
    const CLook* c = GetBRep("ring3")->m_pLookList;
    EXPECT_EQ(c->m_nVertNum, 3);
    EXPECT_EQ(c->m_pLink->m_nVertNum, 2);
    EXPECT_EQ(c->m_pLink->m_pLink->m_nVertNum, 1);
    EXPECT_EQ(c->m_pLink->m_pLink->m_pLink, c);

    const CLook* single = GetBRep("ring1")->m_pLookList;
    EXPECT_EQ(single->m_pLink, single);
}

TEST_F(WorldFileTest, DepthLines)
{
    struct Case {
        const char* first;  // the polygon block's first line(s)
        int32_t depth;
        int32_t color;
    };
    // Points are 2, 0, 1: the polygon's first point is vertex 2.
    const Case cases[] = {
        {"DEPTH:1\nCOLOR:40", 1, 40},
        {"DEPTH: 0\nCOLOR:40", 0, 40},
        {"DEPTH:-1\nCOLOR:40", 2, 40},
        {"D\nCOLOR:40", 2, 40},
        {"Depth 1\nCOLOR:40", 2, 40},
        {"DEPTHS:1\nCOLOR:40", 2, 40},
        {"COLOR:40", 2, 40},
        {"colour:40", 2, 0},  // no DEPTH line and no COLOR: colour not set
    };
    for (const Case& c : cases) {
        const std::string look = std::string("VERTICES:3\n0,0,0\n1,0,0\n0,0,1\nPOLYS:1\n") +
                                 c.first + "\nPOLYPOINTS:3\n2\n0\n1\n";
        ASSERT_EQ(Read(Shape("dep", "LOOKS:1\n" + look) + "EOF\n"), WorldRead::Ok) << c.first;
        const CLook* k = GetBRep("dep")->m_pLookList;
        ASSERT_EQ(k->m_nPolyNum, 1) << c.first;
        EXPECT_EQ(k->m_pPolyList[0].m_ndepth, c.depth) << c.first;
        EXPECT_EQ(k->m_pPolyList[0].m_nColor, c.color) << c.first;
        EXPECT_EQ(k->m_pPolyList[0].m_nVertNum, 3) << c.first;
    }
}

TEST_F(WorldFileTest, LaterShapeOfTheSameNameHidesTheEarlier)
{
    ASSERT_EQ(Read(Shape("twin", "GOAL\n1,0\nLOOKS:0\n") + Shape("twin", "LOOKS:0\n") + "EOF\n"),
              WorldRead::Ok);
    // The GOAL block is on the earlier shape alone, so isgoal tells which of the two was found.
    CBRep* later = GetBRep("twin");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->isgoal, 0);
    EXPECT_EQ(later, pBRepList);
    ASSERT_NE(later->m_pLink, nullptr);
    EXPECT_STREQ(later->m_pLink->m_sName, "twin");
    EXPECT_EQ(later->m_pLink->isgoal, 1);
    EXPECT_EQ(GetBRep("Twin"), nullptr);  // case-sensitive
}

TEST_F(WorldFileTest, ShapeInACourseFileIsAddedAgainAtEveryFlight)
{
    const std::string course = Shape("course_only", "LOOKS:1\n" + Triangle()) +
                               Object("course_only") + "EOF\n";
    ASSERT_EQ(Read(course), WorldRead::Ok);
    // RemoveAllObject leaves shapes alone, so this pointer stays valid. The second read links a
    // new shape in front of it, and the new object uses that one.
    CBRep* first = GetBRep("course_only");
    EXPECT_EQ(pGameWorld->brep, first);
    RemoveAllObject();  // the end of the flight
    ASSERT_EQ(Read(course), WorldRead::Ok);
    CBRep* second = GetBRep("course_only");
    EXPECT_NE(second, first);
    EXPECT_EQ(second->m_pLink, first);
    EXPECT_EQ(pGameWorld->brep, second);
}

TEST_F(WorldFileTest, ObjectsAreAddedAtTheHeadWithTheirPlacement)
{
    ASSERT_EQ(Read(Shape("plc", "LOOKS:1\n" + Triangle()) +
                   "OBJECT\nUSE:  plc  trailing\n1.25, -2,3e1\n0,1,0\n-1,0,0\n0,0,2\n" +
                   Object("plc", "9,9,9") + "EOF\n"),
              WorldRead::Ok);
    // The first word after USE: names the shape and the rest is ignored. Blanks before a number
    // and exponents are accepted, so 3e1 is 30.
    ASSERT_EQ(CountObjects(), 2);
    const CObject* last = pGameWorld;
    const CObject* first = pGameWorld->m_pLink;
    EXPECT_EQ(last->m_vPosition.X, 9.0f);
    EXPECT_EQ(first->m_vPosition.X, 1.25f);
    EXPECT_EQ(first->m_vPosition.Y, -2.0f);
    EXPECT_EQ(first->m_vPosition.Z, 30.0f);
    EXPECT_EQ(first->m_mSystem.c1.Y, 1.0f);
    EXPECT_EQ(first->m_mSystem.c2.X, -1.0f);
    // The length 2 is kept: columns are taken as written and not normalised.
    EXPECT_EQ(first->m_mSystem.c3.Z, 2.0f);
    EXPECT_EQ(first->brep, GetBRep("plc"));
    EXPECT_EQ(first->m_pCurLook, GetBRep("plc")->m_pLookList);
    EXPECT_EQ(first->m_bIsPlayer, 0);
    EXPECT_EQ(pAllGoals, nullptr);  // no gate shape, no gate
}

TEST_F(WorldFileTest, UnmatchedVectorLinesLeaveTheirFields)
{
    // Position "5,6" sets X and Y only; the c2 line sets nothing: identity column stays.
    ASSERT_EQ(Read(Shape("vec", "LOOKS:0\n") + "OBJECT\nUSE:vec\n5,6\n2,0,0\nnone\n0,0,3\nEOF\n"),
              WorldRead::Ok);
    // A line that does not match is still used up, and its fields keep the values from the
    // constructor. If "none" were passed over instead, 0,0,3 would land in c2 and c3.Z would stay
    // 1.
    const CObject* o = pGameWorld;
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->m_vPosition.Y, 6.0f);
    EXPECT_EQ(o->m_vPosition.Z, 0.0f);
    EXPECT_EQ(o->m_mSystem.c1.X, 2.0f);
    EXPECT_EQ(o->m_mSystem.c2.Y, 1.0f);
    EXPECT_EQ(o->m_mSystem.c3.Z, 3.0f);
}

TEST_F(WorldFileTest, UnknownShapeIsReportedItsBlockReadAndTheObjectDropped)
{
    std::string printed;
    // The dropped block's last line is "EOF": read as its c3 column, it does not end the file.
    const WorldRead r = ReadCapturing(Shape("known", "LOOKS:0\n") +
                                          "OBJECT\nUSE:nosuch\n1,2,3\n1,0,0\n0,1,0\nEOF\n" +
                                          Object("known", "4,5,6") + "EOF\n",
                                      printed);
    // Refused reports the unknown shape, but the read still went on to the end: the known object
    // that follows is in the world.
    EXPECT_EQ(r, WorldRead::Refused);
    EXPECT_EQ(printed, "Unknown BREP: nosuch\n");
    ASSERT_EQ(CountObjects(), 1);
    EXPECT_EQ(pGameWorld->m_vPosition.X, 4.0f);
}

TEST_F(WorldFileTest, GateShapesMakeGatesFromTheShownLook)
{
    // Gate 7, a finish gate. Shown look: first vertex (-1,0,2), last (1,0,0).
    const std::string gate = Shape("g7", "GOAL\n7, 1\nLOOKS:2\n" + Triangle() +
                                             "VERTICES:3\n-1,0,2\n0,0,0\n1,0,0\nPOLYS:0\n");
    // Turned a quarter to the left: the model's X axis points along world Y.
    ASSERT_EQ(Read(gate + "OBJECT\nUSE:g7\n10,20,30\n0,1,0\n-1,0,0\n0,0,1\nEOF\n"),
              WorldRead::Ok);
    // Vertex (-1,0,2) becomes -1*c1 + 2*c3 + position = (0,-1,0) + (0,0,2) + (10,20,30) =
    // (10,19,32), the top left; (1,0,0) becomes (10,21,30). The triangle look is read first, so it
    // is not the one shown and must not supply the corners.
    const std::vector<CGoal*> g = Gates();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0]->number, 7);
    EXPECT_EQ(g[0]->finish, 1);
    EXPECT_EQ(g[0]->m_vTopLeft.X, 10.0f);
    EXPECT_EQ(g[0]->m_vTopLeft.Y, 19.0f);
    EXPECT_EQ(g[0]->m_vTopLeft.Z, 32.0f);
    EXPECT_EQ(g[0]->m_vBottomRight.X, 10.0f);
    EXPECT_EQ(g[0]->m_vBottomRight.Y, 21.0f);
    EXPECT_EQ(g[0]->m_vBottomRight.Z, 30.0f);
    // A gate stays where its object stood when it was read.
    pGameWorld->m_vPosition.X = 99;
    EXPECT_EQ(g[0]->m_vTopLeft.X, 10.0f);
}

TEST_F(WorldFileTest, GatesNumbered312AreListedNewestFirst)
{
    // Shapes and objects both come in the order 3, 1, 2. Each new gate goes to the head of the
    // list, which then reads 2, 1, 3; the numbers play no part in the order.
    std::string text;
    for (int n : {3, 1, 2})
        text += Shape("gn" + std::to_string(n),
                      "GOAL\n" + std::to_string(n) + ",0\nLOOKS:1\n" + Triangle());
    for (int n : {3, 1, 2})
        text += Object("gn" + std::to_string(n));
    ASSERT_EQ(Read(text + "EOF\n"), WorldRead::Ok);
    std::vector<int> numbers;
    for (const CGoal* g : Gates())
        numbers.push_back(g->number);
    EXPECT_EQ(numbers, (std::vector<int>{2, 1, 3}));
    RemoveAllObject();
    EXPECT_EQ(pAllGoals, nullptr);
    EXPECT_EQ(pGameWorld, nullptr);
}

TEST_F(WorldFileTest, ObjectBlockInTheLibraryEntersTheWorld)
{
    // The library fixture holds shapes and one placed gate.
    ASSERT_EQ(ReadWholeFile(objtest::DataFile("library.txt").c_str()), WorldRead::Ok);
    // A library is read by the same call as a course, so its OBJECT block places an object and
    // makes a gate at once.
    ASSERT_NE(GetBRep("glider1"), nullptr);
    ASSERT_NE(GetBRep("glider2"), nullptr);
    ASSERT_EQ(CountObjects(), 1);
    EXPECT_EQ(pGameWorld->brep, GetBRep("libgate"));
    ASSERT_EQ(Gates().size(), 1u);
    EXPECT_EQ(pAllGoals->number, 1);
    RemoveAllObject();  // the first flight's end removes it with everything else
    EXPECT_EQ(pGameWorld, nullptr);
    EXPECT_EQ(pAllGoals, nullptr);
    EXPECT_NE(GetBRep("libgate"), nullptr);  // shapes stay
}

TEST_F(WorldFileTest, KeywordsAreWholeLinesFromTheFirstColumn)
{
    // None of these open a block or end the file; the real EOF comes last.
    ASSERT_EQ(Read(" BREP\nBREP \nbrep\nOBJECTS\n EOF\nEOF \neof\n" +
                   Shape("kw", "LOOKS:0\n") + "EOF\n"),
              WorldRead::Ok);
    // The shape stands after the lookalikes, so it is found only if none of the three EOF ones
    // ended the read. The empty world shows that OBJECTS did not place anything.
    EXPECT_NE(GetBRep("kw"), nullptr);
    EXPECT_EQ(pGameWorld, nullptr);
}

TEST_F(WorldFileTest, NothingAfterEofIsRead)
{
    // Both names are used nowhere else in this file, because a shape left behind by another test
    // would be found too and spoil the null check.
    ASSERT_EQ(Read(Shape("before_eof", "LOOKS:0\n") + "EOF\n" + Shape("after_eof", "LOOKS:0\n")),
              WorldRead::Ok);
    EXPECT_NE(GetBRep("before_eof"), nullptr);
    EXPECT_EQ(GetBRep("after_eof"), nullptr);
}

}  // namespace
