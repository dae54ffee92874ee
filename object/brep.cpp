#include "object/brep.h"

#include <algorithm>
#include <cstring>
#include <memory>

CBRep* pBRepList = nullptr;

namespace {

// Frees a shape that never reached pBRepList: one refused, or cut off by the file's end.
struct UnlistedShape {
    void operator()(CBRep* b) const { FreeBRep(b); }
};

// A count line: a negative count counts as 0.
int32_t ReadCount(const char* l, const char* prefix)
{
    int32_t n = 0;
    ScanInt(l, prefix, n);
    return std::max(n, int32_t{0});
}

}  // namespace

void FreeBRep(CBRep* b)
{
    // The looks of a shape still being read are a plain list, those of a listed one a
    // ring: either is followed to its end.
    CLook* k = b->m_pLookList;
    while (k) {
        CLook* next = k->m_pLink == b->m_pLookList ? nullptr : k->m_pLink;
        for (int32_t i = 0; i < k->m_nPolyNum; ++i)
            delete[] k->m_pPolyList[i].m_pVertTab;
        delete[] k->m_pPolyList;
        delete[] k->m_pVertList;
        delete k;
        k = next;
    }
    delete[] b->m_sName;
    delete b;
}

void FreeAllBRep()
{
    while (CBRep* b = pBRepList) {
        pBRepList = b->m_pLink;
        FreeBRep(b);
    }
}

CBRep::CBRep(const char* name, CBRep* pLink) : m_pLink(pLink)
{
    const size_t len = std::strlen(name);
    m_sName = new char[len + 1];
    std::memcpy(m_sName, name, len + 1);
}

CBRep* GetBRep(const char* name)
{
    for (CBRep* b = pBRepList; b; b = b->m_pLink)
        if (std::strcmp(b->m_sName, name) == 0)
            return b;
    return nullptr;
}

ReadResult ReadCBRep(FILE* fp)
{
    const char* l = ReadLine(fp);
    if (!l)
        return ReadResult::End;
    std::array<char, MAX_NAME + 1> name{};  // a NAME line that does not match leaves ""
    if (ScanName(l, "NAME:", name) == NameScan::TooLong) {
        RefuseAt(readLineNumber, "shape name longer than %d characters", MAX_NAME);
        return ReadResult::Refused;
    }
    // The shape joins the list only once its block is whole.
    std::unique_ptr<CBRep, UnlistedShape> shape(new CBRep(name.data(), pBRepList));
    const ReadResult r = shape->Read(fp);
    // The constructor already took the old list head as its link, which stays right because
    // reading the block leaves the list alone.
    if (r == ReadResult::Ok)
        pBRepList = shape.release();
    return r;
}

ReadResult CBRep::Read(FILE* fp)
{
    const char* l = ReadLine(fp);
    if (!l)
        return ReadResult::End;
    isgoal = 0;
    // Without a GOAL line, l already holds the looks line and both gate fields keep their 0.
    if (std::strcmp(l, "GOAL") == 0) {
        isgoal = 1;
        if (!(l = ReadLine(fp)))
            return ReadResult::End;
        std::array<int32_t, 2> gate{goalnumber, isfinish};
        ScanInts(l, "", gate);
        goalnumber = gate[0];
        isfinish = gate[1];
        if (!(l = ReadLine(fp)))
            return ReadResult::End;
    }
    const int32_t looks = ReadCount(l, "LOOKS:");
    if (looks > MAX_LOOKS) {
        RefuseAt(readLineNumber, "%d looks, more than %d", looks, MAX_LOOKS);
        return ReadResult::Refused;
    }
    for (int32_t i = 0; i < looks; ++i) {
        CLook* k = new CLook;  // each look read becomes the head
        k->m_pLink = m_pLookList;
        // Linked before it is read, so a look that fails halfway is still freed with the shape.
        m_pLookList = k;
        const ReadResult r = k->Read(fp);
        if (r != ReadResult::Ok)
            return r;
    }
    if (m_pLookList) {  // the look read first points back to the one read last
        // Looks A, B, C in the file give C, B, A here; A is then linked to C, and the head stays
        // C, the last one read.
        CLook* k = m_pLookList;
        while (k->m_pLink)
            k = k->m_pLink;
        k->m_pLink = m_pLookList;
    }
    return ReadResult::Ok;
}

ReadResult CLook::Read(FILE* fp)
{
    const char* l = ReadLine(fp);
    if (!l)
        return ReadResult::End;
    const int32_t verts = ReadCount(l, "VERTICES:");
    if (verts > MAX_VERTICES) {
        RefuseAt(readLineNumber, "%d vertices, more than %d", verts, MAX_VERTICES);
        return ReadResult::Refused;
    }
    if (verts > 0) {
        m_pVertList = new CVertex[verts];
        m_nVertNum = verts;
    }
    for (int32_t i = 0; i < verts; ++i) {
        const ReadResult r = m_pVertList[i].Read(fp);
        if (r == ReadResult::Dropped)
            return ReadResult::Refused;  // a vertex cannot be left out: indices would shift
        if (r != ReadResult::Ok)
            return r;
    }
    if (!(l = ReadLine(fp)))
        return ReadResult::End;
    const int32_t polys = ReadCount(l, "POLYS:");
    if (polys > MAX_POLYS) {
        RefuseAt(readLineNumber, "%d polygons, more than %d", polys, MAX_POLYS);
        return ReadResult::Refused;
    }
    if (polys > 0)
        m_pPolyList = new CPolygon[polys];
    for (int32_t i = 0; i < polys; ++i) {
        // A dropped polygon leaves its slot for the next: of three with the second dropped, the
        // third lands in slot 1 and the count ends at 2.
        const ReadResult r = m_pPolyList[m_nPolyNum].Read(fp, m_nVertNum);
        if (r == ReadResult::Ok)
            ++m_nPolyNum;
        else if (r != ReadResult::Dropped)
            return r;
    }
    return ReadResult::Ok;
}

ReadResult CVertex::Read(FILE* fp)
{
    return ReadVector(fp, m_vCorner);
}

// Reads the block to its end even after a bad index or too few points, so that the next polygon
// starts at its own first line. Only the first such fault is reported, since keep is already false
// for the rest.
ReadResult CPolygon::Read(FILE* fp, int32_t nLookVerts)
{
    const char* l = ReadLine(fp);
    if (!l)
        return ReadResult::End;
    bool keep = true;
    int32_t depth = -1;
    if (l[0] == 'D') {  // a DEPTH line, known by its first letter alone
        ScanInt(l, "DEPTH:", depth);
        // -1 stands for no depth vertex, whether the line is absent or says so itself.
        if (depth != -1 && (depth < 0 || depth >= nLookVerts)) {
            RefuseAt(readLineNumber, "polygon depth vertex %d outside the look's %d vertices",
                     depth, nLookVerts);
            keep = false;
        }
        if (!(l = ReadLine(fp)))
            return ReadResult::End;
    }
    int32_t color = 0;
    ScanInt(l, "COLOR:", color);
    if (!(l = ReadLine(fp)))
        return ReadResult::End;
    const int32_t points = ReadCount(l, "POLYPOINTS:");
    // Unlike the faults that clear keep, this one ends the whole shape, with the point lines
    // unread.
    if (points > MAX_POLYPOINTS) {
        RefuseAt(readLineNumber, "%d polygon points, more than %d", points, MAX_POLYPOINTS);
        return ReadResult::Refused;
    }
    if (keep && points < 3) {  // the drawer takes the normal from the first three points
        RefuseAt(readLineNumber, "polygon of %d points, fewer than 3", points);
        keep = false;
    }
    auto tab = std::make_unique<int32_t[]>(static_cast<size_t>(points));  // unmatched lines: 0
    for (int32_t i = 0; i < points; ++i) {
        if (!(l = ReadLine(fp)))
            return ReadResult::End;
        ScanInt(l, "", tab[i]);
        if (keep && (tab[i] < 0 || tab[i] >= nLookVerts)) {
            RefuseAt(readLineNumber, "polygon point %d outside the look's %d vertices", tab[i],
                     nLookVerts);
            keep = false;
        }
    }
    if (!keep)
        return ReadResult::Dropped;
    m_nColor = color;
    m_nVertNum = points;
    m_pVertTab = tab.release();  // lives with the shape
    // Without a depth vertex the first point serves; it exists, as polygons of fewer than 3 points
    // were dropped above.
    m_ndepth = depth != -1 ? depth : m_pVertTab[0];
    return ReadResult::Ok;
}
