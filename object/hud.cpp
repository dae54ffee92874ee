// A player's window: landscape, the other objects, and the instruments along the bottom.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "letter/letter.h"
#include "object/player.h"
#include "object/readout.h"
#include "object/splits.h"
#include "object/span.h"
#include "timer/timer.h"
#include "voxel/detail_render.h"
#include "voxel/detail_tables.h"
#include "voxel/render.h"

void CPlayer::DrawWindow(int page)
{
    if (crashed) {
        DrawCrash(page);
        return;
    }
    // The window's landscape columns: two pixels each at detail 1, one from detail 2 on.
    const int n = m_nDetail;
    int32_t* const zActive = n == 1 ? bZActive.data() : bZActiveDetail.data();
    const int pixelsPerColumn = n == 1 ? 2 : 1;
    std::fill(zActive, zActive + m_nScrWidth, 0);

    // Visibility first, so the landscape records depth where objects will be drawn.
    for (CObject* o = pGameWorld; o; o = o->m_pLink) {
        if (o == this)
            continue;
        int xmin, xmax;
        o->m_bIsVisible = ObjectToScreen(o, xmin, xmax);
        if (o->m_bIsVisible) {
            // Pixel columns xmin .. xmax - 1 are the most its polygons can fill.
            const int first = xmin < 0 ? 0 : xmin / pixelsPerColumn;
            const int last = (std::min(xmax, m_nPixelWidth) + pixelsPerColumn - 1) / pixelsPerColumn;
            for (int c = first; c < last; ++c)
                zActive[c] = 1;
        }
    }

    // The bank tilts the horizon: up by shift at the window's first column, down at its last.
    const int halfWidth = m_nPixelWidth / 2;
    const int shift = static_cast<int>(std::tan(static_cast<double>(m_nRoll)) * halfWidth);
    const long x = static_cast<long>(64 * m_vPosition.X), y = static_cast<long>(64 * m_vPosition.Y);
    const long z = static_cast<long>(1024 * m_vPosition.Z);
    if (n == 1)
        DrawLandscape(x, y, z, static_cast<long>(m_nHeading), m_nScrHorizont + shift, m_nScrHorizont - shift,
                      m_nScrPos, m_nScrWidth, page);
    else  // the heading to a fraction of an angle unit, as the objects see it
        DrawDetailLandscape(x, y, z, static_cast<long>(m_nHeading * FINE_STEPS), m_nScrHorizont + shift,
                            m_nScrHorizont - shift, m_nScrPos, m_nScrWidth, page);

    // An object sharing its look (and so its vertex fields) with objects projected after
    // it is projected again, so that each is drawn from its own projection.
    for (CObject* o = pGameWorld; o; o = o->m_pLink) {
        if (o == this || !o->IsVisible())
            continue;
        if (o->m_pCurLook->m_pProjected == o)
            FillPolygons(page, *o->m_pCurLook);
        else
            DrawObject(page, o);
    }

    RunRaceClock();
    char text[40];
    const double whole = std::floor(static_cast<double>(usedTime));
    snprintf(text, sizeof text, "Time %d:%d", static_cast<int>(whole),
             static_cast<int>((usedTime - whole) * 10));
    // The instruments at their places, N times larger at detail N.
    DrawString(page, m_nPixelPos + 5 * n, 10 * n, text, n);

    if (!goal)
        snprintf(text, sizeof text, "Done");
    else if (goal->finish)
        snprintf(text, sizeof text, "Finish");
    else
        snprintf(text, sizeof text, "Gate: %d", static_cast<int>(goal->number));
    DrawString(page, m_nPixelPos + m_nPixelWidth - 55 * n, 10 * n, text, n);

    if (goal)
        DrawCompass(page);
    if (splitBoard.shown)
        splitBoard.Draw(*this, page);
    if (instrumentsShown)
        DrawReadout(*this, page);
}

void CPlayer::RunRaceClock()
{
    // The race clock stops at the last gate: usedTime keeps the time of the frame before.
    // A crashed glider's window is not drawn over, and its clock stands still.
    if (goal && !crashed)
        usedTime = ElapsedTime(m_nFirstFrame, m_nLastFrame);
    if (splitBoard.shown)
        splitBoard.Note(*this);
}

void CPlayer::DrawCompass(int page)
{
    // Only the bearing counts: x toward the left of the picture, y ahead.
    const CVector c = m_mInvSystem * (goal->m_vTopLeft - m_vPosition);
    const float x = c.X;
    float y = c.Y;
    uint8_t arrow;
    if (y > 0) {
        if (x > 3 * y)
            arrow = 206;  // left
        else if (3 * x > y)
            arrow = 207;  // up-left
        else if (3 * x > -y)
            arrow = 200;  // up
        else if (x > -3 * y)
            arrow = 201;  // up-right
        else
            arrow = 202;  // right
    } else {
        y = -y;
        if (x > 3 * y)
            arrow = 206;  // left
        else if (3 * x > y)
            arrow = 205;  // down-left
        else if (3 * x > -y)
            arrow = 204;  // down
        else if (x > -3 * y)
            arrow = 203;  // down-right
        else
            arrow = 202;  // right
    }
    DrawLetter(page, m_nPixelPos + m_nPixelWidth / 2 - 5 * m_nDetail, 10 * m_nDetail, arrow, m_nDetail);
}

void CPlayer::DrawCrash(int page)
{
    // Depth 0 passes everywhere: the landscape never stores a negative depth.
    const int n = m_nDetail;
    for (int i = 0; i < m_nPixelWidth; ++i)
        DrawSpan(page, m_nPixelPos + i, 0, SCREEN_HEIGHT * n, 0, 0);
    DrawString(page, m_nPixelPos + m_nPixelWidth / 2 - 20 * n, 70 * n, "Crashed", n);
}
