// The world: placed objects (players included) and the gates they fly through.
#pragma once

#include <cstdint>
#include <cstdio>

#include "object/brep.h"
#include "object/vector.h"

class CObject {
public:
    CObject* m_pLink = nullptr;   // next object in pGameWorld
    CMatrix m_mSystem;            // orientation: columns are the model axes in the world
    CVector m_vPosition;          // model origin in world coordinates
    CLook* m_pCurLook = nullptr;  // the look this object shows
    CBRep* brep = nullptr;        // its shape; shared, not owned
    int32_t m_bIsVisible = 0;     // wholly inside the window being drawn
    int32_t m_bIsPlayer = 0;      // players are never written to a world file

    CObject();  // identity orientation, zero position
    virtual ~CObject();
    // Called once per frame by MoveAllObject; placed objects stay where they are.
    virtual void Move();
    int IsVisible() const { return m_bIsVisible; }

    // Called by ReadObject: the rest of an object block; a gate shape makes its gate.
    // Dropped (block read) when the shape is unknown or a value is refused.
    ReadResult Read(FILE* fp);
    // Called by SaveWholeFile for an object with a shape: the block after "OBJECT".
    void Save(FILE* fp) const;
};

class CGoal {
public:
    CGoal* m_pLink = nullptr;
    CVector m_vTopLeft;       // one corner of the opening (the look's first vertex)
    CVector m_vBottomRight;   // the opposite corner (its last vertex)
    int32_t number = 0;
    int32_t finish = 0;

    CGoal(int num, int fin) : number(num), finish(fin) {}
};

// Both lists own their elements and are emptied at the end of every flight.
extern CObject* pGameWorld;
extern CGoal* pAllGoals;

// Puts an object at the head of the world list.
void AddObject(CObject* pObj);
// Unlinks the object (if listed) and destroys it (whether or not it was listed).
void RemoveObject(CObject* pRemoveObj);
// Destroys every object and every gate.
void RemoveAllObject();
// Calls Move of every object, head first. Called once per frame by the flight loop.
void MoveAllObject();
// 1 when the step from l2 back to l1 crosses the vertical gate rectangle p1-p2.
int haspassedgoal(const CVector& p1, const CVector& p2, const CVector& l1, const CVector& l2);
