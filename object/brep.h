// Shapes: flat-shaded polygon models read from world files, kept for the whole run.
#pragma once

#include <cstdint>
#include <cstdio>

#include "object/vector.h"
#include "object/worldfile.h"

// What a shape in a world file may ask for; a shape asking for more is refused whole.
constexpr int32_t MAX_LOOKS = 64;
constexpr int32_t MAX_VERTICES = 10000;    // per look
constexpr int32_t MAX_POLYS = 10000;       // per look
constexpr int32_t MAX_POLYPOINTS = 10000;  // per polygon
constexpr int32_t MAX_NAME = 99;           // characters of a shape name

class CVertex {
public:
    CVector m_vCorner;    // model coordinates, from the file
    CVector ViewCoord;    // per-frame scratch of the projection
    int32_t m_nScrX = 0;
    int32_t m_nScrY = 0;
    uint16_t m_nScrZ = 0;

    // Called by CLook::Read: one "%f,%f,%f" line into m_vCorner.
    ReadResult Read(FILE* fp);
};

class CPolygon {
public:
    int32_t m_ndepth = 0;          // vertex whose depth stands for the polygon
    int32_t m_nVertNum = 0;        // number of points
    int32_t* m_pVertTab = nullptr; // vertex indices into the look, in outline order
    int32_t m_nColor = 0;          // base palette index of the 32-entry shade ramp

    // Called by CLook::Read: one polygon block. Sets the fields only when the polygon
    // is kept (Ok): at least 3 points, every index below nLookVerts.
    ReadResult Read(FILE* fp, int32_t nLookVerts);
};

class CObject;

class CLook {
public:
    CLook* m_pLink = nullptr;      // next look of the same shape (the looks form a ring)
    // The object whose projection the vertex fields hold (set by the projection), or null.
    const CObject* m_pProjected = nullptr;
    int32_t m_nVertNum = 0;
    CVertex* m_pVertList = nullptr;
    int32_t m_nPolyNum = 0;
    CPolygon* m_pPolyList = nullptr;  // drawing order

    // Called by CBRep::Read: one look block; left-out polygons are not counted.
    ReadResult Read(FILE* fp);
};

class CBRep {
public:
    char* m_sName = nullptr;       // heap copy
    CBRep* m_pLink = nullptr;      // next shape in pBRepList
    CLook* m_pLookList = nullptr;  // the look that objects show
    int32_t isgoal = 0;
    int32_t goalnumber = 0;
    int32_t isfinish = 0;

    CBRep(const char* name, CBRep* pLink);
    // Called by ReadCBRep: the rest of a shape block after its name line.
    ReadResult Read(FILE* fp);
};

// Every shape read so far, newest first. The game never frees shapes.
extern CBRep* pBRepList;

// Frees one shape not (or no longer) in pBRepList, with its looks, as the reader made it.
void FreeBRep(CBRep* b);
// Called by fuzz targets between inputs: every shape of pBRepList freed, the list empty.
void FreeAllBRep();

// The first shape (newest first) of exactly this name, or null.
CBRep* GetBRep(const char* name);
