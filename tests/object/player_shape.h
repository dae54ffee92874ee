// Looks built in code for the projection and drawing tests, and helpers that place a
// vertex so that it projects onto a chosen window pixel.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "object/brep.h"
#include "object/player.h"

// A look that owns its arrays. Add everything first, then call Build once.
class TestLook {
public:
    std::vector<CVertex> verts;
    std::vector<std::vector<int32_t>> points;
    std::vector<CPolygon> polys;
    CLook look;

    int32_t AddVertex(const CVector& v)
    {
        CVertex vert;
        vert.m_vCorner = v;
        verts.push_back(vert);
        return static_cast<int32_t>(verts.size()) - 1;
    }
    // depth -1: the first point stands for the polygon, as the reader decides.
    void AddPolygon(std::vector<int32_t> pts, int32_t colour, int32_t depth = -1)
    {
        CPolygon p;
        p.m_nColor = colour;
        p.m_nVertNum = static_cast<int32_t>(pts.size());
        p.m_ndepth = depth != -1 ? depth : (pts.empty() ? 0 : pts[0]);
        polys.push_back(p);
        points.push_back(std::move(pts));
    }
    CLook* Build()
    {
        for (size_t i = 0; i < polys.size(); ++i)
            polys[i].m_pVertTab = points[i].empty() ? nullptr : points[i].data();
        look.m_nVertNum = static_cast<int32_t>(verts.size());
        look.m_pVertList = verts.data();
        look.m_nPolyNum = static_cast<int32_t>(polys.size());
        look.m_pPolyList = polys.data();
        return &look;
    }
};

// The view point (with the player's identity view: X left, Y ahead, Z up) at depth y
// that projects onto window pixel (px, row). Half a pixel inside, so truncation is safe.
inline CVector PointOnPixel(const CPlayer& player, int px, int row, float y)
{
    const float d = y / player.m_nZp;
    const int m = player.m_nPixelWidth / 2 - px;  // -trunc(X / d) + width / 2 = px
    const int n = row - player.m_nScrHorizont;     // trunc(Z / d) + 133 = row
    auto half = [](int k) { return k > 0 ? k + 0.5f : (k < 0 ? k - 0.5f : 0.0f); };
    return CVector(half(m) * d, y, half(n) * d);
}

// Adds the four corners of a face-on rectangle [left, right) x [bottom, top) at depth y,
// clockwise on the screen (up the left edge, along the top, down the right edge), or the
// other way round. Returns the indices of the corners in outline order.
inline std::vector<int32_t> AddRectangle(TestLook& shape, const CPlayer& player, int left, int right,
                                         int bottom, int top, float y, bool clockwise = true)
{
    std::vector<int32_t> pts = {
        shape.AddVertex(PointOnPixel(player, left, bottom, y)),
        shape.AddVertex(PointOnPixel(player, left, top, y)),
        shape.AddVertex(PointOnPixel(player, right, top, y)),
        shape.AddVertex(PointOnPixel(player, right, bottom, y)),
    };
    if (!clockwise)
        std::swap(pts[1], pts[3]);
    return pts;
}
