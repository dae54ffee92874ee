// A polygon's outline on the screen, column by column, for the polygon filler.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

// One edge with x1 < x2: at column k (x1 <= k < x2) its row is
// y1 + (k - x1) * (y2 - y1) / (x2 - x1), the quotient truncated toward zero.
struct COutlineEdge {
    int32_t x1, y1, x2, y2;
};

// The rows of an edge from one column to the next, kept as a quotient and remainder so
// that no column costs a division; a division only for a steep edge's step or a start
// right of x1.
class CEdgeStep {
public:
    CEdgeStep(const COutlineEdge& e, int32_t k)
    {
        m_dx = e.x2 - e.x1;
        const int32_t rise = e.y2 - e.y1;
        m_sign = rise < 0 ? -1 : 1;
        const int32_t a = rise < 0 ? -rise : rise;
        int32_t stepQ = 0;
        m_stepR = a;
        if (a >= m_dx) {
            stepQ = a / m_dx;
            m_stepR = a % m_dx;
        }
        m_stepY = m_sign * stepQ;
        m_y = e.y1;
        m_r = 0;
        if (k > e.x1) {
            const int64_t start = int64_t{k - e.x1} * a;
            if (start <= INT32_MAX) {  // a 32-bit division is the faster
                m_y += m_sign * (static_cast<int32_t>(start) / m_dx);
                m_r = static_cast<int32_t>(start) % m_dx;
            } else {
                m_y += m_sign * static_cast<int32_t>(start / m_dx);
                m_r = static_cast<int32_t>(start % m_dx);
            }
        }
    }
    int32_t Row() const { return m_y; }
    void Next()
    {
        m_r += m_stepR;
        const bool carry = m_r >= m_dx;
        m_r -= carry ? m_dx : 0;
        m_y += m_stepY + (carry ? m_sign : 0);
    }

private:
    int32_t m_y, m_r, m_dx, m_stepR, m_stepY, m_sign;
};

// Rows of the edge at columns max(x1, 0) .. min(x2, width) - 1 into rows[k].
inline void EdgeRows(int32_t* rows, const COutlineEdge& e, int32_t width)
{
    const int32_t first = std::max<int32_t>(e.x1, 0), end = std::min(e.x2, width);
    if (first >= end)
        return;
    CEdgeStep step(e, first);
    for (int32_t k = first; k < end; ++k, step.Next())
        rows[k] = step.Row();
}

// Edges ordered by x1 (insertion: a polygon has a handful); true when they lie end to
// end from xmin to xmax, so that each of those columns is on exactly one of them.
inline bool SortEdgesEndToEnd(COutlineEdge* edges, int32_t n, int32_t xmin, int32_t xmax)
{
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = i; j > 0 && edges[j].x1 < edges[j - 1].x1; --j)
            std::swap(edges[j], edges[j - 1]);
    int32_t x = xmin;
    for (int32_t i = 0; i < n; ++i) {
        if (edges[i].x1 != x)
            return false;
        x = edges[i].x2;
    }
    return x == xmax;
}

// Of columns from .. to - 1, where both edges lie over them, the run [first, last) where
// the upper edge's row can exceed the lower one's: elsewhere the polygon fills nothing,
// as in most columns of a polygon seen from behind. Each row is its edge's line truncated
// toward zero, less than 1 away from the line, so a row pair with top > bottom needs
// lines with upper - lower + 1 > 0; that difference is linear in the column.
inline void OpenColumns(const COutlineEdge& up, const COutlineEdge& lo, int32_t from, int32_t to, int32_t& first,
                        int32_t& last)
{
    // (upper - lower + 1) * dxu * dxl = c + s * k: a positive multiple, exact in 64 bits
    // (every coordinate is within a few ten thousand).
    const int64_t dxu = up.x2 - up.x1, dxl = lo.x2 - lo.x1;
    const int64_t du = up.y2 - up.y1, dl = lo.y2 - lo.y1;
    const int64_t s = du * dxl - dl * dxu;
    const int64_t c = (int64_t{up.y1} - lo.y1 + 1) * dxu * dxl - up.x1 * du * dxl + lo.x1 * dl * dxu;
    const bool atFrom = c + s * from > 0, atLast = c + s * (to - 1) > 0;
    first = from;
    last = to;
    if (atFrom && atLast)
        return;
    if (!atFrom && !atLast) {
        last = from;  // none
        return;
    }
    if (s > 0) {  // open from the first k with c + s * k > 0: k > -c / s
        const int64_t q = -c / s - ((-c % s != 0 && -c < 0) ? 1 : 0);  // floor(-c / s)
        first = static_cast<int32_t>(q + 1);
    } else {  // open below the first k with c + s * k <= 0: k >= c / -s
        const int64_t q = c / -s + ((c % -s != 0 && c > 0) ? 1 : 0);  // ceil(c / -s)
        last = static_cast<int32_t>(q);
    }
}

// Called by the polygon filler for outlines that lie end to end (SortEdgesEndToEnd):
// span(k, upper row, lower row) for the columns k of first .. end - 1 (first < end, both
// within the outlines) where the edges over k can enclose a row, stepping both edges.
template <typename Span>
void StepEdgePairs(const COutlineEdge* uppers, const COutlineEdge* lowers, int32_t k, int32_t end, Span&& span)
{
    int32_t u = 0, l = 0;
    while (uppers[u].x2 <= k)
        ++u;
    while (lowers[l].x2 <= k)
        ++l;
    CEdgeStep top(uppers[u], k), bottom(lowers[l], k);
    int32_t topAt = k, bottomAt = k;  // the columns the steps stand at
    for (;;) {
        const int32_t next = std::min({uppers[u].x2, lowers[l].x2, end});
        int32_t first, last;
        OpenColumns(uppers[u], lowers[l], k, next, first, last);
        if (first < last) {
            if (topAt != first)
                top = CEdgeStep(uppers[u], first);
            if (bottomAt != first)
                bottom = CEdgeStep(lowers[l], first);
            for (int32_t c = first; c < last; ++c, top.Next(), bottom.Next())
                span(c, top.Row(), bottom.Row());
            topAt = bottomAt = last;
        }
        k = next;
        if (k == end)
            return;
        if (k == uppers[u].x2) {
            ++u;
            topAt = -1;
        }
        if (k == lowers[l].x2) {
            ++l;
            bottomAt = -1;
        }
    }
}
