// A player's window: landscape, the other objects, and the instruments along the bottom.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "letter/letter.h"
#include "object/player.h"
#include "object/span.h"
#include "timer/timer.h"
#include "voxel/render.h"

void CPlayer::DrawWindow(int page)
{
    if (crashed) {
        DrawCrash(page);
        return;
    }
    std::fill(bZActive.begin(), bZActive.begin() + m_nScrWidth, 0);

    // Visibility first, so the landscape records depth where objects will be drawn.
    for (CObject* o = pGameWorld; o; o = o->m_pLink) {
        if (o == this)
            continue;
        int xmin, xmax;
        o->m_bIsVisible = ObjectToScreen(o, xmin, xmax);
        if (o->m_bIsVisible) {
            // Pixel columns xmin .. xmax - 1 are the most its polygons can fill.
            const int first = xmin < 0 ? 0 : xmin / 2;
            const int last = (std::min(xmax, m_nPixelWidth) + 1) / 2;
            for (int c = first; c < last; ++c)
                bZActive[c] = 1;
        }
    }

    // The bank tilts the horizon: up by shift at the window's first column, down at its last.
    const int shift = static_cast<int>(std::tan(static_cast<double>(m_nRoll)) * (m_nPixelWidth / 2));
    DrawLandscape(static_cast<long>(64 * m_vPosition.X), static_cast<long>(64 * m_vPosition.Y),
                  static_cast<long>(1024 * m_vPosition.Z), static_cast<long>(m_nHeading),
                  m_nScrHorizont + shift, m_nScrHorizont - shift, m_nScrPos, m_nScrWidth, page);

    // DrawObject projects each object again, so objects sharing a shape (and so its
    // vertex fields) are each drawn from their own projection.
    for (CObject* o = pGameWorld; o; o = o->m_pLink)
        if (o != this && o->IsVisible())
            DrawObject(page, o);

    RunRaceClock();
    char text[40];
    const double whole = std::floor(static_cast<double>(usedTime));
    snprintf(text, sizeof text, "Time %d:%d", static_cast<int>(whole),
             static_cast<int>((usedTime - whole) * 10));
    DrawString(page, m_nPixelPos + 5, 10, text);

    if (!goal)
        snprintf(text, sizeof text, "Done");
    else if (goal->finish)
        snprintf(text, sizeof text, "Finish");
    else
        snprintf(text, sizeof text, "Gate: %d", static_cast<int>(goal->number));
    DrawString(page, m_nPixelPos + m_nPixelWidth - 55, 10, text);

    if (goal)
        DrawCompass(page);
}

void CPlayer::RunRaceClock()
{
    // The race clock stops at the last gate: usedTime keeps the time of the frame before.
    // A crashed glider's window is not drawn over, and its clock stands still.
    if (goal && !crashed)
        usedTime = ElapsedTime(m_nFirstFrame, m_nLastFrame);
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
    DrawLetter(page, m_nPixelPos + m_nPixelWidth / 2 - 5, 10, arrow);
}

void CPlayer::DrawCrash(int page)
{
    // Depth 0 passes everywhere: the landscape never stores a negative depth.
    for (int i = 0; i < m_nPixelWidth; ++i)
        DrawSpan(page, m_nPixelPos + i, 0, 200, 0, 0);
    DrawString(page, m_nPixelPos + m_nPixelWidth / 2 - 20, 70, "Crashed");
}
