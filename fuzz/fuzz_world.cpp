// World files (the shape library "OBJECTS" and each course's ".OBJ") come with course
// packs, and the editor writes a course's file back. Each input is read into an empty
// world; a file ending before its "EOF" is a rejected input. What was read must keep the
// promises the drawer and the gate test rely on; it is drawn; and it must survive the
// editor's round trip: saved, read into an emptied world and saved again, the second
// file holds the first's object blocks in reverse order, byte for byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/tempfile.h"
#include "object/brep.h"
#include "object/player.h"
#include "object/world.h"
#include "object/worldfile.h"
#include "platform/output.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = "")
{
    std::fprintf(stderr, "world: %s\n%s", what, detail.c_str());
    std::abort();
}

bool Finite(const CVector& v)
{
    return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

// Every look a closed ring of at most MAX_LOOKS; every polygon of 3 or more points, its
// points and depth vertex inside its look; every vertex finite.
void CheckShape(const CBRep& b)
{
    int looks = 0;
    const CLook* k = b.m_pLookList;
    do {
        if (!k)
            break;
        if (++looks > MAX_LOOKS)
            Fail("look ring not closed or too long", b.m_sName);
        if (k->m_nVertNum < 0 || k->m_nVertNum > MAX_VERTICES ||
            (k->m_nVertNum > 0) != (k->m_pVertList != nullptr))
            Fail("vertex list and count disagree", b.m_sName);
        if (k->m_nPolyNum < 0 || k->m_nPolyNum > MAX_POLYS ||
            (k->m_nPolyNum > 0 && !k->m_pPolyList))
            Fail("polygon list and count disagree", b.m_sName);
        for (int32_t v = 0; v < k->m_nVertNum; ++v)
            if (!Finite(k->m_pVertList[v].m_vCorner))
                Fail("vertex not finite", b.m_sName);
        for (int32_t p = 0; p < k->m_nPolyNum; ++p) {
            const CPolygon& poly = k->m_pPolyList[p];
            if (poly.m_nVertNum < 3 || poly.m_nVertNum > MAX_POLYPOINTS || !poly.m_pVertTab)
                Fail("polygon of fewer than 3 points or no point table", b.m_sName);
            if (poly.m_ndepth < 0 || poly.m_ndepth >= k->m_nVertNum)
                Fail("depth vertex outside the look", b.m_sName);
            for (int32_t i = 0; i < poly.m_nVertNum; ++i)
                if (poly.m_pVertTab[i] < 0 || poly.m_pVertTab[i] >= k->m_nVertNum)
                    Fail("polygon point outside the look", b.m_sName);
        }
        k = k->m_pLink;
    } while (k != b.m_pLookList);
}

// Checks what was read; returns the number of objects and of gates.
std::pair<int, int> CheckWorld()
{
    for (const CBRep* b = pBRepList; b; b = b->m_pLink) {
        if (!b->m_sName || std::strlen(b->m_sName) > MAX_NAME)
            Fail("shape without a name or with a name too long");
        CheckShape(*b);
    }
    int objects = 0;
    for (const CObject* o = pGameWorld; o; o = o->m_pLink, ++objects) {
        if (!o->brep || o->m_pCurLook != o->brep->m_pLookList)
            Fail("object without its shape's shown look");
        if (!Finite(o->m_vPosition) || !Finite(o->m_mSystem.c1) || !Finite(o->m_mSystem.c2) ||
            !Finite(o->m_mSystem.c3))
            Fail("object placement not finite");
    }
    int gates = 0;
    for (const CGoal* g = pAllGoals; g; g = g->m_pLink)
        ++gates;
    if (gates > objects)
        Fail("more gates than objects");
    return {objects, gates};
}

// What the reader let through goes on to the drawer: every object seen from 10 units
// in front of it, in a window of the whole screen's width.
void DrawAll()
{
    CPlayer viewer(nullptr, nullptr, CVector(), 160, 0);
    viewer.light = CVector(0.36f, -0.48f, 0.8f);
    for (CObject* o = pGameWorld; o; o = o->m_pLink) {
        viewer.m_vPosition = o->m_vPosition - CVector(0.0f, 10.0f, 0.0f);
        viewer.DrawObject(0, o);
    }
}

bool UniqueNames()
{
    std::set<std::string> names;
    for (const CBRep* b = pBRepList; b; b = b->m_pLink)
        if (!names.insert(b->m_sName).second)
            return false;
    return true;
}

// The blocks of a saved file: each "OBJECT" line with the lines up to the next one;
// the file must end with "EOF".
std::vector<std::string> ObjectBlocks(const std::string& file)
{
    static const std::string object = "OBJECT\n", eof = "EOF\n";
    if (file.size() < eof.size() || file.compare(file.size() - eof.size(), eof.size(), eof) != 0)
        Fail("saved file does not end with EOF", file);
    std::vector<std::string> blocks;
    const size_t end = file.size() - eof.size();
    size_t at = 0;
    while (at < end) {
        if (file.compare(at, object.size(), object) != 0)
            Fail("saved file holds something else than object blocks", file);
        size_t next = file.find("\n" + object, at);
        next = next == std::string::npos || next >= end ? end : next + 1;
        blocks.push_back(file.substr(at, next - at));
        at = next;
    }
    return blocks;
}

void Empty()
{
    RemoveAllObject();
    FreeAllBRep();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    consoleSilent = true;  // refusals and unknown shapes are reported on standard output
    const std::string path = WriteFuzzFile("course.OBJ", data, size);
    const WorldRead r = ReadWholeFile(path.c_str());
    if (r == WorldRead::Missing)
        Fail("a file just written counts as missing");
    const std::pair<int, int> read = CheckWorld();
    DrawAll();
    if (r == WorldRead::UnexpectedEnd) {
        Empty();
        return -1;  // the game ends here; such inputs are not worth keeping
    }

    const std::string first = FuzzDir() + "/first.OBJ", second = FuzzDir() + "/second.OBJ";
    if (!SaveWholeFile(first.c_str()))
        Fail("first save failed");
    RemoveAllObject();  // the shapes stay, as between two flights
    // It may still be refused for what its shapes lack (a gate shape without a vertex).
    const WorldRead again = ReadWholeFile(first.c_str());
    if (again == WorldRead::Missing || again == WorldRead::UnexpectedEnd)
        Fail("the saved file does not read back to its end", ReadFuzzFile(first));
    // Objects name their shapes: where a later shape hides an earlier one of the same
    // name, an object read back takes the later one, which may or may not be a gate.
    const std::pair<int, int> readBack = CheckWorld();
    if (readBack.first != read.first || (readBack.second != read.second && UniqueNames()))
        Fail("read back, the objects or gates are not as many as before", ReadFuzzFile(first));
    if (!SaveWholeFile(second.c_str()))
        Fail("second save failed");

    const std::string a = ReadFuzzFile(first), b = ReadFuzzFile(second);
    std::vector<std::string> blocksA = ObjectBlocks(a), blocksB = ObjectBlocks(b);
    if (std::vector<std::string>(blocksA.rbegin(), blocksA.rend()) != blocksB)
        Fail("second save is not the first in reverse order", "first:\n" + a + "second:\n" + b);
    Empty();
    return 0;
}
