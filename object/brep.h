// Shapes: flat-shaded polygon models read from world files, kept for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "object/vector.h"

class CVertex {
public:
    CVector m_vCorner;    // model coordinates, from the file
    CVector ViewCoord;    // per-frame scratch of the projection
    int32_t m_nScrX = 0;
    int32_t m_nScrY = 0;
    uint16_t m_nScrZ = 0;
};

class CPolygon {
public:
    int32_t m_ndepth = 0;          // vertex whose depth stands for the polygon
    int32_t m_nVertNum = 0;        // number of points
    int32_t* m_pVertTab = nullptr; // vertex indices into the look, in outline order
    int32_t m_nColor = 0;          // base palette index of the 32-entry shade ramp
};

class CLook {
public:
    CLook* m_pLink = nullptr;      // next look of the same shape (the looks form a ring)
    int32_t m_nVertNum = 0;
    CVertex* m_pVertList = nullptr;
    int32_t m_nPolyNum = 0;
    CPolygon* m_pPolyList = nullptr;  // drawing order
};

class CBRep {
public:
    char* m_sName = nullptr;       // heap copy, never freed
    CBRep* m_pLink = nullptr;      // next shape in pBRepList
    CLook* m_pLookList = nullptr;  // the look that objects show
    int32_t isgoal = 0;
    int32_t goalnumber = 0;
    int32_t isfinish = 0;

    CBRep(const char* name, CBRep* pLink);
};

// Every shape read so far, newest first. Shapes are never freed.
extern CBRep* pBRepList;

// The first shape (newest first) of exactly this name, or null.
CBRep* GetBRep(const char* name);
