#include "tools/topview.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "letter/letter.h"
#include "main/colors.h"
#include "object/brep.h"
#include "object/world.h"
#include "tools/course.h"
#include "voxel/map.h"

namespace {

const Rgb GATE{255, 230, 40}, FINISH{255, 60, 40}, OBJECT{235, 235, 235}, START{40, 255, 255},
    ROUTE{255, 255, 255};

void DrawGround(CCanvas& c, const TopView& v)
{
    for (int py = 0; py < c.height; ++py) {
        const float y = (py + 0.5f) / v.scale - 256.0f;
        for (int px = 0; px < c.width; ++px) {
            const float x = (px + 0.5f) / v.scale - 256.0f;
            const auto& col = colors[64 + (GroundCell(x, y) & 63)];
            c.Plot(px, py, {col[1], col[2], col[3]});
        }
    }
}

// An object's polygons seen from above, and a dot where it stands.
void DrawObject(CCanvas& c, const TopView& v, const CObject& o)
{
    if (const CLook* k = o.m_pCurLook) {
        for (int32_t i = 0; i < k->m_nPolyNum; ++i) {
            const CPolygon& poly = k->m_pPolyList[i];
            for (int32_t j = 0; j < poly.m_nVertNum; ++j) {
                const CVector a = o.m_vPosition + o.m_mSystem * k->m_pVertList[poly.m_pVertTab[j]].m_vCorner;
                const CVector b = o.m_vPosition +
                                  o.m_mSystem * k->m_pVertList[poly.m_pVertTab[(j + 1) % poly.m_nVertNum]].m_vCorner;
                // An edge that wraps round the landscape's edge is left out.
                if (TopView::Joins(a.X, a.Y, b.X, b.Y))
                    c.Line(v.X(a.X), v.Y(a.Y), v.X(b.X), v.Y(b.Y), OBJECT);
            }
        }
    }
    c.Dot(v.X(o.m_vPosition.X), v.Y(o.m_vPosition.Y), 1, OBJECT);
}

// What a label must not cover, as boxes: the labels already placed, the gate bars and the
// start mark. A label that would cover one moves down, then up, a line at a time, to the
// nearest place where it covers none.
class Labels {
public:
    // A line `thick` pixels wide, as Line draws it.
    void Block(int x0, int y0, int x1, int y1, int thick)
    {
        const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / 2 + 1;
        for (int i = 0; i <= n; ++i) {
            const int x = x0 + (x1 - x0) * i / n, y = y0 + (y1 - y0) * i / n, r = (thick - 1) / 2;
            m_boxes.push_back({x - r - 1, y - r - 1, x + thick - r + 1, y + thick - r + 1});
        }
    }

    void Place(int& x, int& y, int w, int h)
    {
        for (int k = 0; k < 13; ++k) {
            const int dy = (k + 1) / 2 * (k % 2 ? 1 : -1) * (h + 2);
            if (Free(x, y + dy, w, h)) {
                y += dy;
                break;
            }
        }
        m_boxes.push_back({x - 1, y - 1, x + w + 1, y + h + 1});  // the outline too
    }

private:
    std::vector<std::array<int, 4>> m_boxes;  // left, top, right, bottom (exclusive)

    bool Free(int x, int y, int w, int h) const
    {
        for (const auto& b : m_boxes)
            if (x - 1 < b[2] && b[0] < x + w + 1 && y - 1 < b[3] && b[1] < y + h + 1)
                return false;
        return true;
    }
};

// The gates in the order they are flown.
std::vector<const CGoal*> GatesInOrder()
{
    std::vector<const CGoal*> order;
    for (const CGoal* g = pAllGoals; g; g = g->m_pLink)
        order.push_back(g);
    std::stable_sort(order.begin(), order.end(),
                     [](const CGoal* a, const CGoal* b) { return a->number < b->number; });
    return order;
}

// A gate's opening as a bar.
void GateBar(const TopView& v, const CGoal& g, int& x0, int& y0, int& x1, int& y1, int& thick)
{
    x0 = v.X(g.m_vTopLeft.X);
    y0 = v.Y(g.m_vTopLeft.Y);
    x1 = v.X(g.m_vBottomRight.X);
    y1 = v.Y(g.m_vBottomRight.Y);
    thick = v.scale + 2;
}

// The start mark: a cross, its long arm along the start heading (toward -Y).
void StartMark(const TopView& v, int (&lines)[2][4])
{
    const int x = v.X(0), y = v.Y(0);
    const int mark[2][4] = {{x - 4 * v.scale, y, x + 4 * v.scale, y}, {x, y + 4 * v.scale, x, y - 10 * v.scale}};
    std::copy(&mark[0][0], &mark[0][0] + 8, &lines[0][0]);
}

// The gates: the route through them in order, the opening as a bar, the number beside it.
void DrawGates(CCanvas& c, const TopView& v, Labels& labels)
{
    const std::vector<const CGoal*> order = GatesInOrder();
    float lastX = 0, lastY = 0;  // the route starts at the start point
    for (const CGoal* g : order) {
        const float cx = 0.5f * (g->m_vTopLeft.X + g->m_vBottomRight.X);
        const float cy = 0.5f * (g->m_vTopLeft.Y + g->m_vBottomRight.Y);
        if (TopView::Joins(lastX, lastY, cx, cy))
            c.Line(v.X(lastX), v.Y(lastY), v.X(cx), v.Y(cy), ROUTE, 1, true);
        lastX = cx;
        lastY = cy;
    }
    for (const CGoal* g : order) {
        const Rgb& col = g->finish ? FINISH : GATE;
        int x0, y0, x1, y1, thick;
        GateBar(v, *g, x0, y0, x1, y1, thick);
        c.Line(x0, y0, x1, y1, col, thick);
        const float cx = 0.5f * (g->m_vTopLeft.X + g->m_vBottomRight.X);
        const float cy = 0.5f * (g->m_vTopLeft.Y + g->m_vBottomRight.Y);
        const std::string label = std::to_string(g->number) + (g->finish ? " Finish" : "");
        int lx = v.X(cx) + 3 * v.scale, ly = v.Y(cy) - 12 * v.scale;
        labels.Place(lx, ly, CCanvas::TextWidth(label, v.scale), GLYPH_SIZE * v.scale);
        c.Text(lx, ly, label, col, v.scale);
    }
}

// The start point with the start heading; its label is placed before any gate's.
void DrawStart(CCanvas& c, const TopView& v, int labelY)
{
    int mark[2][4];
    StartMark(v, mark);
    for (const auto& l : mark)
        c.Line(l[0], l[1], l[2], l[3], START, v.scale);
    c.Text(v.X(0) + 3 * v.scale, labelY, "start", START, v.scale);
}

}  // namespace

void DrawTopView(CCanvas& c, const TopView& v)
{
    DrawGround(c, v);
    for (const CObject* o = pGameWorld; o; o = o->m_pLink)
        DrawObject(c, v, *o);
    Labels labels;
    int mark[2][4];
    StartMark(v, mark);
    for (const auto& l : mark)
        labels.Block(l[0], l[1], l[2], l[3], v.scale);
    for (const CGoal* g : GatesInOrder()) {
        int x0, y0, x1, y1, thick;
        GateBar(v, *g, x0, y0, x1, y1, thick);
        labels.Block(x0, y0, x1, y1, thick);
    }
    int sx = v.X(0) + 3 * v.scale, sy = v.Y(0) + 2 * v.scale;
    labels.Place(sx, sy, CCanvas::TextWidth("start", v.scale), GLYPH_SIZE * v.scale);
    DrawGates(c, v, labels);
    DrawStart(c, v, sy);
}
