/*
 * Writes a glider's speed and height over the ground as two right-aligned lines into its window,
 * leaving the glider's state untouched.
 */
#include "object/readout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "letter/letter.h"
#include "object/player.h"
#include "voxel/map.h"

bool instrumentsShown = false;

void DrawReadout(const CPlayer& p, int page)
{
    const int n = p.m_nDetail;
    // World units a second, as the flight model counts speed; the ground as it reads it.
    const CVector& v = p.m_vVelocity;
    // Z is left out, so a climb or descent does not change the figure.
    const double speed = std::sqrt(static_cast<double>(v.X) * v.X + static_cast<double>(v.Y) * v.Y);
    const double ground = static_cast<double>(GetGroundCell(p.m_vPosition.X, p.m_vPosition.Y)) / 1024.0;
    const double height = std::max(0.0, p.m_vPosition.Z - ground);
    char line[32];
    snprintf(line, sizeof line, "Speed %d", static_cast<int>(std::lround(std::min(speed, 999.0))));
    // Text width and margin scale with the detail: a width of 40 at detail 2 starts 90 pixels
    // before the window's right edge.
    DrawString(page, p.m_nPixelPos + p.m_nPixelWidth - (StringWidth(line) + 5) * n, 33 * n, line, n);
    snprintf(line, sizeof line, "Height %d", static_cast<int>(std::lround(std::min(height, 999.0))));
    DrawString(page, p.m_nPixelPos + p.m_nPixelWidth - (StringWidth(line) + 5) * n, 22 * n, line, n);
}
