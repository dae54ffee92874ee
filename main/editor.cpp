#include "main/editor.h"

#include "handler/keyboard.h"
#include "object/player.h"
#include "object/world.h"

CBRep* actualbrep = nullptr;
CObject* actualobject = nullptr;

namespace {

// 25 units straight ahead of the glider, at its height.
CVector PlacementPoint(const CPlayer* p)
{
    return p->m_vPosition + p->m_mSystem * CVector(0, 25.0f, 0);
}

}  // namespace

// One action per call; a key is looked at (and a press consumed) only when its step is
// reached, so presses made while the selection is being set up wait their turn.
void DoEditing(CPlayer* p)
{
    if (HasPressed(35))  // H: stop the glider
        p->m_nWantedVel = 0;
    if (!actualbrep) {
        actualbrep = pBRepList;
        return;
    }
    if (HasPressed(49)) {  // N: new object of the current shape
        CObject* o = new CObject;
        o->m_pCurLook = actualbrep->m_pLookList;
        o->brep = actualbrep;
        o->m_vPosition = PlacementPoint(p);
        o->m_mSystem = p->m_mSystem;
        actualobject = o;
        AddObject(o);
        return;
    }
    if (!actualobject) {
        actualobject = pGameWorld;
        return;
    }
    if (actualobject->m_bIsPlayer) {
        actualobject = actualobject->m_pLink;
        return;
    }
    if (HasPressed(38)) {  // L: delete
        RemoveObject(actualobject);
        actualobject = nullptr;
        return;
    }
    if (HasPressed(50)) {  // M: move to the glider
        actualobject->m_vPosition = PlacementPoint(p);
        actualobject->m_mSystem = p->m_mSystem;
        return;
    }
    if (HasPressed(25)) {  // P: next shape
        actualbrep = actualbrep->m_pLink ? actualbrep->m_pLink : pBRepList;
        actualobject->m_pCurLook = actualbrep->m_pLookList;
        actualobject->brep = actualbrep;
        return;
    }
    if (HasPressed(37)) {  // K: select the nearest object
        float best = 1000000000.0f;
        for (CObject* o = pGameWorld; o; o = o->m_pLink) {
            if (o->m_bIsPlayer)
                continue;
            const CVector dv = o->m_vPosition - p->m_vPosition;
            const float dist = dv.X * dv.X + dv.Y * dv.Y + dv.Z * dv.Z;
            if (dist < best) {
                best = dist;
                actualobject = o;
            }
        }
    }
}
