#include <algorithm>
#include <cstdint>

#include "object/outline.h"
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

// The palette index of the polygon's pixels (of which only the low byte is drawn).
int32_t Colour(const CVector& light, const CVertex* verts, const CPolygon& poly)
{
    // The sum wraps as the 32-bit machine's did; a sum of 255 (the sky's) becomes 254.
    // Only the low byte is kept, so that it cannot be taken for "not yet shaded".
    const int32_t* idx = poly.m_pVertTab;
    const uint32_t sum = static_cast<uint32_t>(ShadeIndex(light, verts[idx[0]].ViewCoord, verts[idx[1]].ViewCoord,
                                                          verts[idx[2]].ViewCoord)) +
                         static_cast<uint32_t>(poly.m_nColor);
    return static_cast<int32_t>((sum == 255 ? 254 : sum) & 0xFF);
}

// Polygons of at most this many points are filled edge pair by edge pair when their
// outlines lie end to end (every convex one does); others go through the column tables.
constexpr int32_t MAX_PAIRED_POINTS = 8;

}  // namespace

void CPlayer::DrawObject(int page, CObject* pObj)
{
    // The vertex fields live in the look, which every object of the shape shares, so they
    // hold whichever object was projected last. Projecting again here makes each object
    // draw from its own projection.
    int oxmin, oxmax;
    if (ObjectToScreen(pObj, oxmin, oxmax))
        FillPolygons(page, *pObj->m_pCurLook);
}

void CPlayer::FillPolygons(int page, const CLook& look)
{
    const int32_t width = std::min<int32_t>(m_nPixelWidth, static_cast<int32_t>(topTab.size()));
    const int32_t rows = SCREEN_HEIGHT * m_nDetail;
    const CSpanTarget target(page);

    for (int32_t p = 0; p < look.m_nPolyNum; ++p) {
        const CPolygon& poly = look.m_pPolyList[p];
        if (!IsDrawable(look, poly))
            continue;
        const CVertex* verts = look.m_pVertList;
        const int32_t* idx = poly.m_pVertTab;
        const int32_t n = poly.m_nVertNum;

        const int32_t depth = verts[poly.m_ndepth].m_nScrZ;
        int32_t colour = -1;  // shaded at the first span: most polygons seen from behind have none
        auto span = [&](int32_t k, int32_t top, int32_t bottom) {
            top = std::min(top, rows);
            bottom = std::max(bottom, 0);
            if (top <= bottom)
                return;
            if (colour < 0)
                colour = Colour(light, verts, poly);
            target.DrawRows(m_nPixelPos + k, bottom, top, colour, depth);
        };

        // Edges running right form the upper outline, the others (turned round) the lower;
        // a polygon seen from behind thus gets its outlines swapped and fills nothing.
        auto edge = [&](int32_t i, bool& upper) {
            const CVertex& from = verts[idx[i == 0 ? n - 1 : i - 1]];
            const CVertex& to = verts[idx[i]];
            upper = to.m_nScrX > from.m_nScrX;
            return upper ? COutlineEdge{from.m_nScrX, from.m_nScrY, to.m_nScrX, to.m_nScrY}
                         : COutlineEdge{to.m_nScrX, to.m_nScrY, from.m_nScrX, from.m_nScrY};
        };
        int32_t xmin = 10000, xmax = -10000;
        std::array<COutlineEdge, MAX_PAIRED_POINTS> uppers, lowers;
        int32_t nUpper = 0, nLower = 0;
        for (int32_t i = 0; i < n; ++i) {
            bool upper;
            const COutlineEdge e = edge(i, upper);
            xmin = std::min(xmin, e.x1);
            xmax = std::max(xmax, e.x2);
            if (n <= MAX_PAIRED_POINTS && e.x1 < e.x2)
                (upper ? uppers[nUpper++] : lowers[nLower++]) = e;
        }
        const int32_t end = std::min(xmax, width);
        int32_t k = std::max<int32_t>(xmin, 0);

        if (n <= MAX_PAIRED_POINTS && SortEdgesEndToEnd(uppers.data(), nUpper, xmin, xmax) &&
            SortEdgesEndToEnd(lowers.data(), nLower, xmin, xmax)) {
            // Each column lies on one upper and one lower edge.
            if (k < end)
                StepEdgePairs(uppers.data(), lowers.data(), k, end, span);
            continue;
        }

        // Outlines that overlap themselves: each column takes the last edge over it.
        for (int32_t i = 0; i < n; ++i) {
            bool upper;
            const COutlineEdge e = edge(i, upper);
            EdgeRows((upper ? topTab : bottomTab).data(), e, width);
        }
        for (; k < end; ++k)
            span(k, topTab[k], bottomTab[k]);
    }
}
