#include "object/world.h"

#include <cmath>

CObject* pGameWorld = nullptr;
CGoal* pAllGoals = nullptr;

CObject::CObject()
{
    m_mSystem.E();
}

CObject::~CObject() = default;

void CObject::Move() {}

void AddObject(CObject* pObj)
{
    pObj->m_pLink = pGameWorld;
    pGameWorld = pObj;
}

void RemoveObject(CObject* pRemoveObj)
{
    if (pGameWorld) {
        if (pGameWorld == pRemoveObj) {
            pGameWorld = pRemoveObj->m_pLink;
        } else {
            for (CObject* o = pGameWorld; o->m_pLink; o = o->m_pLink) {
                if (o->m_pLink == pRemoveObj) {
                    o->m_pLink = pRemoveObj->m_pLink;
                    break;
                }
            }
        }
    }
    delete pRemoveObj;  // the world owns its objects: leaving it means being destroyed
}

void RemoveAllObject()
{
    while (pGameWorld) {
        CObject* next = pGameWorld->m_pLink;
        delete pGameWorld;
        pGameWorld = next;
    }
    while (pAllGoals) {
        CGoal* next = pAllGoals->m_pLink;
        delete pAllGoals;
        pAllGoals = next;
    }
}

void MoveAllObject()
{
    for (CObject* o = pGameWorld; o; o = o->m_pLink)
        o->Move();
}

int haspassedgoal(const CVector& p1, const CVector& p2, const CVector& l1, const CVector& l2)
{
    const float A = p1.X - p2.X, C = p1.Y - p2.Y, E = p1.Z - p2.Z;  // the gate's extent
    const float B = l1.X - l2.X, D = l1.Y - l2.Y, F = l1.Z - l2.Z;  // the step, new to old
    const float a = l2.X - p2.X, b = l2.Y - p2.Y, c = l2.Z - p2.Z;  // new position from p2

    // The limits are compared as written, in double precision: a float 0.0001f would
    // let a q of exactly 0.0001f (just below 0.0001) through.
    const float q = A * D - C * B;
    if (std::fabs(q) < 0.0001)
        return 0;  // parallel to the gate line, or no horizontal movement
    const float u = (C * a - A * b) / q;
    if (u < -0.0001 || u > 1.0001)
        return 0;
    float t;
    if (std::fabs(A) > 0.0001) {
        t = (B * u + a) / A;
    } else {
        if (std::fabs(C) < 0.0001)
            return 0;
        t = (D * u + b) / C;
    }
    if (t < 0.0f || t > 1.0f)
        return 0;
    if (std::fabs(E) < 0.0001)
        return 0;  // a gate without height can never be passed
    const float s = (F * u + c) / E;
    return (s >= 0.0f && s <= 1.0f) ? 1 : 0;
}
