#include <algorithm>
#include <cstdint>

#include "object/player.h"
#include "object/span.h"

std::array<int32_t, MAX_PAGE_WIDTH> topTab{};
std::array<int32_t, MAX_PAGE_WIDTH> bottomTab{};

namespace {

// The reader refuses such polygons; a hand-built look may still hold one, so it is
// skipped here rather than read outside the look's vertex list.
bool IsDrawable(const CLook& look, const CPolygon& poly)
{
    if (poly.m_nVertNum < 3 || !poly.m_pVertTab)
        return false;
    if (poly.m_ndepth < 0 || poly.m_ndepth >= look.m_nVertNum)
        return false;
    for (int32_t i = 0; i < poly.m_nVertNum; ++i) {
        if (poly.m_pVertTab[i] < 0 || poly.m_pVertTab[i] >= look.m_nVertNum)
            return false;
    }
    return true;
}

// Index into the polygon's 32-entry ramp: 31 facing along the light, 0 against it.
int32_t ShadeIndex(const CVector& light, const CVector& V0, const CVector& V1, const CVector& V2)
{
    const CVector cv = (V1 - V0) / (V2 - V0);
    const float len = cv.Len();
    if (!(len > 0.0f))
        return 0;  // first three points on one line: no normal
    const CVector n = (1 / len) * cv;
    const float s = 16 * (light * n) + 16;
    // Clamped before the conversion, so that no out-of-range value is truncated.
    if (!(s > 0.0f))
        return 0;
    if (s >= 31.0f)
        return 31;
    return static_cast<int32_t>(s);
}

}  // namespace

void CPlayer::DrawObject(int page, CObject* pObj)
{
    // The vertex fields live in the look, which every object of the shape shares, so they
    // hold whichever object was projected last. Projecting again here makes each object
    // draw from its own projection.
    int oxmin, oxmax;
    if (!ObjectToScreen(pObj, oxmin, oxmax))
        return;
    const CLook& look = *pObj->m_pCurLook;
    const int32_t width = std::min<int32_t>(m_nPixelWidth, static_cast<int32_t>(topTab.size()));
    const int32_t rows = SCREEN_HEIGHT * m_nDetail;

    for (int32_t p = 0; p < look.m_nPolyNum; ++p) {
        const CPolygon& poly = look.m_pPolyList[p];
        if (!IsDrawable(look, poly))
            continue;
        const CVertex* verts = look.m_pVertList;
        const int32_t* idx = poly.m_pVertTab;

        // The sum wraps as the 32-bit machine's did; only its low 8 bits are drawn.
        const uint32_t sum = static_cast<uint32_t>(ShadeIndex(light, verts[idx[0]].ViewCoord,
                                                              verts[idx[1]].ViewCoord, verts[idx[2]].ViewCoord)) +
                             static_cast<uint32_t>(poly.m_nColor);
        int32_t colour = static_cast<int32_t>(sum);
        if (colour == 255)
            colour = 254;  // 255 is the sky

        // Edges running right form the upper outline, the others (turned round) the lower;
        // a polygon seen from behind thus gets its outlines swapped and fills nothing.
        int32_t xmin = 10000, xmax = -10000;
        for (int32_t i = 0; i < poly.m_nVertNum; ++i) {
            const CVertex& from = verts[idx[i == 0 ? poly.m_nVertNum - 1 : i - 1]];
            const CVertex& to = verts[idx[i]];
            int32_t x1 = from.m_nScrX, y1 = from.m_nScrY, x2 = to.m_nScrX, y2 = to.m_nScrY;
            std::array<int32_t, MAX_PAGE_WIDTH>* table = &topTab;
            if (!(x2 > x1)) {
                std::swap(x1, x2);
                std::swap(y1, y2);
                table = &bottomTab;
            }
            for (int32_t k = std::max<int32_t>(x1, 0); k < x2 && k < width; ++k)
                (*table)[k] = y1 + ((k - x1) * (y2 - y1)) / (x2 - x1);
            xmin = std::min(xmin, x1);
            xmax = std::max(xmax, x2);
        }

        const int32_t depth = verts[poly.m_ndepth].m_nScrZ;
        xmax = std::min(xmax, width);
        for (int32_t k = std::max<int32_t>(xmin, 0); k < xmax; ++k) {
            const int32_t top = std::min<int32_t>(topTab[k], rows);
            const int32_t bottom = std::max<int32_t>(bottomTab[k], 0);
            if (top > bottom)
                DrawSpan(page, m_nPixelPos + k, bottom, top - bottom, colour, depth);
        }
    }
}
