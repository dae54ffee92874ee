// Placed objects in world files, and the gates that objects of gate shapes make.
#include <initializer_list>

#include "object/world.h"
#include "platform/output.h"

namespace {

// The gate of a gate-shaped object, fixed where the object stands now: its opening
// runs from the shown look's first vertex to its last.
void MakeGate(const CObject& o, int32_t lineNo)
{
    const CLook* k = o.m_pCurLook;
    if (!k || k->m_nVertNum < 1) {
        RefuseAt(lineNo, "gate shape %s shows no vertex: no gate made", o.brep->m_sName);
        return;
    }
    CGoal* g = new CGoal(o.brep->goalnumber, o.brep->isfinish);
    g->m_vTopLeft = o.m_vPosition + o.m_mSystem * k->m_pVertList[0].m_vCorner;
    g->m_vBottomRight = o.m_vPosition + o.m_mSystem * k->m_pVertList[k->m_nVertNum - 1].m_vCorner;
    g->m_pLink = pAllGoals;
    pAllGoals = g;
}

}  // namespace

ReadResult ReadObject(FILE* fp)
{
    CObject* o = new CObject;  // owned by the world from here on
    AddObject(o);
    const ReadResult r = o->Read(fp);
    if (r != ReadResult::Ok)
        RemoveObject(o);  // still the head: nothing was added behind it
    return r;
}

ReadResult CObject::Read(FILE* fp)
{
    const char* l = ReadLine(fp);
    if (!l)
        return ReadResult::End;
    const int32_t useLine = readLineNumber;
    bool keep = true;
    std::array<char, MAX_NAME + 1> name{};  // a USE line that does not match looks up ""
    if (ScanName(l, "USE:", name) == NameScan::TooLong) {
        RefuseAt(useLine, "shape name longer than %d characters", MAX_NAME);
        keep = false;
    } else if ((brep = GetBRep(name.data()))) {
        m_pCurLook = brep->m_pLookList;
    } else {
        if (CountRefusal())
            ConsolePrintf("Unknown BREP: %s\n", name.data());
        keep = false;  // without a shape it could be neither drawn nor saved
    }
    for (CVector* v : {&m_vPosition, &m_mSystem.c1, &m_mSystem.c2, &m_mSystem.c3}) {
        const ReadResult r = ReadVector(fp, *v);
        if (r == ReadResult::End)
            return r;
        if (r != ReadResult::Ok)
            keep = false;
    }
    if (!keep)
        return ReadResult::Dropped;
    if (brep->isgoal)
        MakeGate(*this, useLine);
    return ReadResult::Ok;
}

void CObject::Save(FILE* fp) const
{
    fprintf(fp, "USE:%s\n", brep->m_sName);
    SaveVector(fp, m_vPosition);
    SaveVector(fp, m_mSystem.c1);
    SaveVector(fp, m_mSystem.c2);
    SaveVector(fp, m_mSystem.c3);
}
