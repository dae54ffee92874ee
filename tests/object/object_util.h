// Helpers of the world file tests: a scratch directory, files in it, the world emptied
// around each test, and plain-text pictures of shapes for comparisons.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "object/brep.h"
#include "object/world.h"
#include "object/worldfile.h"

// Readable statuses in test failures.
inline void PrintTo(WorldRead r, std::ostream* os)
{
    static const char* const names[] = {"Ok", "Missing", "Refused", "UnexpectedEnd"};
    *os << names[static_cast<int>(r)];
}

namespace objtest {

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Spill(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string DataFile(const std::string& name)
{
    return std::string(KALVEN_TEST_DATA) + "/object/" + name;
}

// A fresh directory per test; the world is empty before and after.
class WorldFileTest : public testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        RemoveAllObject();
        std::string templ =
            (std::filesystem::temp_directory_path() / "kalven-object-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir = templ;
    }
    void TearDown() override
    {
        RemoveAllObject();
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    // Writes text to a file named name and reads it as a world file.
    WorldRead Read(const std::string& text, const std::string& name = "T.OBJ")
    {
        Spill(Path(name), text);
        return ReadWholeFile(Path(name).c_str());
    }
    // Like Read, also returning what was printed.
    WorldRead ReadCapturing(const std::string& text, std::string& printed,
                            const std::string& name = "T.OBJ")
    {
        testing::internal::CaptureStdout();
        const WorldRead r = Read(text, name);
        printed = testing::internal::GetCapturedStdout();
        return r;
    }
};

inline int CountObjects()
{
    int n = 0;
    for (CObject* o = pGameWorld; o; o = o->m_pLink)
        ++n;
    return n;
}

inline std::vector<CGoal*> Gates()
{
    std::vector<CGoal*> v;
    for (CGoal* g = pAllGoals; g; g = g->m_pLink)
        v.push_back(g);
    return v;
}

// Every field a world file sets, in one string, looks from the shown one on.
inline std::string Picture(const CBRep* b)
{
    std::ostringstream s;
    s << b->m_sName << " goal " << b->isgoal << " " << b->goalnumber << " " << b->isfinish;
    const CLook* k = b->m_pLookList;
    for (int i = 0; k && i < MAX_LOOKS; ++i) {
        s << "\nlook";
        for (int v = 0; v < k->m_nVertNum; ++v) {
            const CVector& c = k->m_pVertList[v].m_vCorner;
            s << " (" << c.X << "," << c.Y << "," << c.Z << ")";
        }
        for (int p = 0; p < k->m_nPolyNum; ++p) {
            const CPolygon& q = k->m_pPolyList[p];
            s << "\n  poly color " << q.m_nColor << " depth " << q.m_ndepth << " points";
            for (int i2 = 0; i2 < q.m_nVertNum; ++i2)
                s << " " << q.m_pVertTab[i2];
        }
        k = k->m_pLink;
        if (k == b->m_pLookList)
            break;
    }
    return s.str();
}

// The blocks of a saved world file, one string each, without the closing "EOF".
inline std::vector<std::string> Blocks(const std::string& text)
{
    std::vector<std::string> blocks;
    size_t at = 0;
    while ((at = text.find("OBJECT\n", at)) != std::string::npos) {
        size_t next = text.find("OBJECT\n", at + 1);
        if (next == std::string::npos)
            next = text.find("EOF\n", at);
        blocks.push_back(text.substr(at, next - at));
        at = next;
    }
    return blocks;
}

// Everything the shapes in the lists added since `until` promise to the drawer and editor.
inline void ExpectSaneShapes(const CBRep* until)
{
    for (const CBRep* b = pBRepList; b != until; b = b->m_pLink) {
        ASSERT_NE(b, nullptr);
        EXPECT_LE(std::strlen(b->m_sName), static_cast<size_t>(MAX_NAME));
        const CLook* k = b->m_pLookList;
        for (int n = 0; k; ++n) {
            ASSERT_LT(n, MAX_LOOKS) << "look ring does not close";
            ASSERT_GE(k->m_nVertNum, 0);
            ASSERT_LE(k->m_nVertNum, MAX_VERTICES);
            ASSERT_EQ(k->m_nVertNum > 0, k->m_pVertList != nullptr);
            for (int v = 0; v < k->m_nVertNum; ++v) {
                const CVector& c = k->m_pVertList[v].m_vCorner;
                EXPECT_TRUE(std::isfinite(c.X) && std::isfinite(c.Y) && std::isfinite(c.Z));
            }
            ASSERT_GE(k->m_nPolyNum, 0);
            ASSERT_LE(k->m_nPolyNum, MAX_POLYS);
            for (int p = 0; p < k->m_nPolyNum; ++p) {
                const CPolygon& q = k->m_pPolyList[p];
                ASSERT_GE(q.m_nVertNum, 3);
                ASSERT_LE(q.m_nVertNum, MAX_POLYPOINTS);
                ASSERT_GE(q.m_ndepth, 0);
                ASSERT_LT(q.m_ndepth, k->m_nVertNum);
                for (int i = 0; i < q.m_nVertNum; ++i) {
                    ASSERT_GE(q.m_pVertTab[i], 0);
                    ASSERT_LT(q.m_pVertTab[i], k->m_nVertNum);
                }
            }
            k = k->m_pLink;
            if (k == b->m_pLookList)
                break;
            ASSERT_NE(k, nullptr) << "looks of a listed shape form a ring";
        }
    }
}

// Every object has a listed shape and shows its head look.
inline void ExpectSaneWorld()
{
    for (const CObject* o = pGameWorld; o; o = o->m_pLink) {
        ASSERT_NE(o->brep, nullptr);
        EXPECT_EQ(o->m_pCurLook, o->brep->m_pLookList);
        bool listed = false;
        for (const CBRep* b = pBRepList; b && !listed; b = b->m_pLink)
            listed = b == o->brep;
        EXPECT_TRUE(listed);
    }
}

}  // namespace objtest
