#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include "object/player.h"

namespace {

// Far beyond any side offset a window uses, yet safe to convert to a 32-bit int.
constexpr float FAR_OFFSET = 1.0e9f;

}  // namespace

int CPlayer::ObjectToScreen(CObject* pObj, int& xmin, int& xmax)
{
    xmin = 10000;
    xmax = -10000;
    CLook* look = pObj->m_pCurLook;
    if (!look)
        return 0;  // an object without a look has nothing to show

    look->m_pProjected = nullptr;  // until every vertex is projected
    const CMatrix A = m_mInvSystem * pObj->m_mSystem;
    const CVector v = m_mInvSystem * (pObj->m_vPosition - m_vPosition);
    for (int32_t i = 0; i < look->m_nVertNum; ++i) {
        CVertex& vert = look->m_pVertList[i];
        vert.ViewCoord = A * vert.m_vCorner + v;
        const float X = vert.ViewCoord.X, Y = vert.ViewCoord.Y, Z = vert.ViewCoord.Z;
        // Written as "inside" so that a vertex without a finite depth is refused as well.
        if (!(Y >= m_nMinDist && Y <= m_nMaxDist))
            return 0;
        vert.m_nScrZ = static_cast<uint16_t>(static_cast<int32_t>(32 * Y));
        const float d = Y / m_nZp;
        const float sx = X / d, sy = Z / d;
        if (!(std::fabs(sx) < FAR_OFFSET && std::fabs(sy) < FAR_OFFSET))
            return 0;
        vert.m_nScrX = -static_cast<int32_t>(sx);
        vert.m_nScrY = static_cast<int32_t>(sy);
        if (std::abs(vert.m_nScrX) > m_nMaxSideOff || std::abs(vert.m_nScrY) > m_nMaxSideOff)
            return 0;
        vert.m_nScrX += m_nPixelWidth / 2;
        vert.m_nScrY += m_nScrHorizont;
        xmin = std::min(xmin, static_cast<int>(vert.m_nScrX));
        xmax = std::max(xmax, static_cast<int>(vert.m_nScrX));
    }
    look->m_pProjected = pObj;
    return 1;
}
