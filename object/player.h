// A player's glider: a world object that flies itself from its control handler, carries
// its view window on the screen and its race state (next gate, time, crash).
#pragma once

#include <array>
#include <cstdint>

#include "object/vector.h"
#include "object/world.h"
#include "vga/vga.h"

class CHandler;

class CPlayer : public CObject {
public:
    CMatrix m_mInvSystem;       // world directions into view coordinates (X left, Y ahead, Z up)
    float m_nHeading = 0.0f;    // 1/2560 of a turn, kept in 0 to 2560
    float m_nRotation = 0.0f;   // turn rate, angle units per second
    CVector m_vVelocity;        // world units per second
    float m_nWantedVel = 0.0f;  // wanted forward speed, -150 to 150
    float m_nRoll = 0.0f;       // bank in radians
    int32_t m_nDetail = 1;      // the page's detail N: every length on it N times the original
    int32_t m_nScrWidth = 0;    // window width in landscape columns (two pixels each; one from detail 2 on)
    int32_t m_nScrPos = 0;      // first landscape column of the window
    int32_t m_nScrHorizont = 0; // horizon row, counted upward from the bottom row
    float m_nZp = 0.0f;         // projection distance in pixels
    int32_t m_nPixelWidth = 0;  // window width in pixels
    int32_t m_nPixelPos = 0;    // first pixel column of the window
    float m_nMinDist = 0.0f;    // nearest view depth of a drawn object's vertices
    float m_nMaxDist = 0.0f;    // farthest one
    int32_t m_nMaxSideOff = 0;  // farthest pixel offset of a drawn vertex from the centre
    CVector light;              // the world's light direction in view coordinates
    CHandler* m_pHandler = nullptr;  // steers this glider; shared, not owned
    uint32_t m_nLastFrame = 0;  // timer stamp of the last move that was not skipped
    uint32_t m_nFirstFrame = 0; // timer stamp at creation: the start of the race clock
    CGoal* goal = nullptr;      // next gate to pass; null once all are passed
    float usedTime = 0.0f;      // race time in seconds, kept by the window drawing
    int32_t crashed = 0;        // 1 after touching the ground; the glider then stays put
    int32_t crashdrawn = 0;     // cleared by Crash; read by nobody

    // Called by the flight loop: a glider at vPosition steered by pHandler, drawn with
    // pBRep, its window scrWidth landscape columns of the original screen wide from column
    // scrPos, on the page of the current detail.
    CPlayer(CHandler* pHandler, CBRep* pBRep, CVector vPosition, int scrWidth, int scrPos);
    // Called by RemoveObject / RemoveAllObject: frees the handler for the next flight.
    ~CPlayer() override;

    // Called once per frame by MoveAllObject: one step of the flight model.
    void Move() override;
    // Called by Move after each step (and by the tool's pictures): m_mSystem, m_mInvSystem
    // and the light in view coordinates from m_nHeading and m_nRoll.
    void SetOrientation();
    // Called by Move on ground contact outside the editor: the glider stops for good.
    void Crash();
    // Called by the constructor and after every passed gate: goal becomes the gate with
    // the smallest number above the current one (the newest of equals), or null.
    void FindNextGoal();

    // Called by the flight loop once per frame: the whole window into page.
    void DrawWindow(int page);
    // Called by DrawWindow, and by the flight loop for a frame it does not draw: usedTime
    // follows the race until the last gate.
    void RunRaceClock();
    // Called by DrawWindow while crashed: the window blanked with "Crashed" on it.
    void DrawCrash(int page);
    // Called by DrawWindow while a gate is left: the arrow toward it.
    void DrawCompass(int page);

    // Called by DrawWindow before the landscape: projects pObj's look for this player.
    // Returns 1 when every vertex lies within the view limits, with xmin and xmax its
    // leftmost and rightmost window pixel column; else 0.
    int ObjectToScreen(CObject* pObj, int& xmin, int& xmax);
    // Called by DrawWindow after the landscape for each visible object: fills its
    // polygons into page with the per-pixel depth test.
    void DrawObject(int page, CObject* pObj);
    // Called by DrawObject, and by DrawWindow for an object whose look still holds its
    // projection for this window: the look's polygons as projected.
    void FillPolygons(int page, const CLook& look);
};

// Called by SetOrientation and the ghost: a glider's model axes in the world (system) and
// their inverse for a heading (1/2560 turns) and a bank (radians).
void GliderAxes(float heading, float roll, CMatrix& system, CMatrix& inverse);

// Called by the flight model: moves vorher toward nachher by tim / delay of the way,
// reaching it when the step tim is at least delay seconds.
float tiefpass(float vorher, float nachher, float delay, float tim);

// Scratch of the polygon filler, per window pixel column: the row of the current polygon's
// upper and lower outline. Not cleared between polygons.
extern std::array<int32_t, MAX_PAGE_WIDTH> topTab;
extern std::array<int32_t, MAX_PAGE_WIDTH> bottomTab;
