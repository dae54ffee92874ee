/*
 * Draws the landscape in plain 64-bit steps as a yardstick for the real renderer. For each window
 * column RefDrawLandscape works out the ray's first crossings and increments, RefWalk follows it
 * over the map and fills tables from index n downward, and RefDrawColumn turns these into pixels
 * and depths. The map and the angle tables are shared globals that must be set up first.
 */
#include "tests/voxel/reference.h"

#include <algorithm>

#include "voxel/map.h"
#include "voxel/tables.h"

namespace {
// Indices run from 0 to 409 and slot 0 is kept for the end marker, so n may be 409 at most.
struct RefRay {
    int64_t row[410];
    uint8_t colour[410];
    int64_t dist[410];
};

// v and h are the distances to the next x and y crossing, m the current cell. Cells below the eye
// are projected at the crossing where the ray leaves them, those from eye level up at the one
// where it enters, because that edge appears higher on the screen. The last loop also skips cells
// lower than the highest it has met.
void RefWalk(int64_t n, int64_t m, int64_t h, int64_t hInc, int64_t v, int64_t vInc, int64_t sx, int64_t sy,
             int64_t eye, int64_t horizon, RefRay& out)
{
    const int64_t END = 0x7FFFFFFF;
    auto advance = [&] {
        // On a tie the y step goes first.
        if (v < h) {
            // The mask wraps one linear index over 512 * 512 cells, so stepping off the end of a
            // row continues in the next.
            m = (m + sx) & 0x3FFFF;
            v += vInc;
        } else {
            m = (m + sy) & 0x3FFFF;
            h += hInc;
        }
    };
    // Division truncates toward zero: cell 6405, eye 8453, distance 9473 and horizon 133 give -110
    // + 133 = 23.
    auto project = [&](int64_t c, int64_t dist) { return (c - eye) * 512 / dist + horizon; };
    int64_t k = n;
    // Two steps before the first look: the eye's own cell and the one after it are not drawn.
    advance();
    advance();
    for (;;) {
        const int64_t c = map[m];
        out.colour[k] = static_cast<uint8_t>(c);
        if (c - eye >= 0)
            break;
        const int64_t dist = v < h ? v : h;
        out.row[k] = project(c, dist);
        out.dist[k] = dist;
        advance();
        k = k - 1;
        if (k == 0) {
            out.row[0] = END;
            return;
        }
    }
    {
        const int64_t c = map[m];
        // The later of the two crossings already passed. On an axis the ray never crosses, v -
        // vInc or h - hInc is 0, so the other one wins.
        const int64_t dist = (v - vInc < h - hInc) ? h - hInc : v - vInc;
        out.dist[k] = dist;
        const int64_t row = project(c, dist);
        if (row > 200) {
            out.row[k] = 200;
            out.row[k - 1] = END;
            return;
        }
        out.row[k] = row;
        k = k - 1;
        if (k == 0) {
            out.row[0] = END;
            return;
        }
    }
    // Starting at 0 makes the first cell of this loop always count, whatever was stored before.
    int64_t largest = 0, lastRow = 0;
    for (;;) {
        const int64_t dist = v < h ? v : h;
        advance();
        const int64_t c = map[m];
        if (c < largest) {
            // Repeating the last row makes the drawing skip this cell, so its colour and distance
            // can stay stale.
            out.row[k] = lastRow;
        } else {
            largest = c;
            out.colour[k] = static_cast<uint8_t>(c);
                const int64_t row = project(c, dist);
            out.dist[k] = dist;
            lastRow = row;
            if (row > 200) {
                out.row[k] = 200;
                out.row[k - 1] = END;
                return;
            }
            out.row[k] = row;
        }
        k = k - 1;
        if (k == 0) {
            out.row[0] = END;
            return;
        }
    }
}
}  // namespace

void RefDrawColumn(const int32_t* rows, const uint8_t* cells, const int32_t* dists, long n, long col,
                   bool depth, RefFrame& frame)
{
    const long px = 2 * col;
    auto put = [&](long row, uint8_t colour, int64_t d) {
        // Row 0 is the bottom of the screen, while the frame stores the top row first.
        const long at = (199 - row) * 320 + px;
        frame.pixels[at] = frame.pixels[at + 1] = colour;
        if (depth)
            frame.depth[at] = frame.depth[at + 1] = static_cast<int16_t>(static_cast<uint16_t>(d));
    };
    // First undrawn row. It never falls, so nearer cells hide farther ones.
    long top = 0;
    for (long k = n; rows[k] != 0x7FFFFFFF; --k) {
        const long r = std::min<long>(rows[k], 200);  // a row beyond the top edge fills the column
        if (r > top) {
            for (long j = top; j < r; ++j)
                put(j, static_cast<uint8_t>(64 + (cells[k] & 63)), static_cast<uint32_t>(dists[k]) >> 6);
            top = r;
        }
    }
    for (long j = top; j < 200; ++j)
        put(j, 255, 0x7FFF);
}

// scr_width must be at least 2, as the horizon divides by scr_width - 1. zActive is indexed from
// the window's left edge, not the screen's.
void RefDrawLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                      long scr_width, const std::array<int32_t, 160>& zActive, RefFrame& frame)
{
    // The mask and the shift agree for negative positions: -54 is 10 sub-units into cell -1.
    const int64_t hx = x & 63, hy = y & 63;
    const int64_t cellX = x >> 6, cellY = y >> 6;
    // Centres a narrow window in the 160-entry tables: width 79 starts at entry 40.
    const int64_t border = (160 - scr_width) / 2;
    const int64_t start = (cellY * 512 + cellX) & 0x3FFFF;
    const int64_t NEVER = 0x7FFFFFFF;
    static RefRay rr;  // keeps stale entries from ray to ray, as the real tables do
    for (int64_t col = 0; col < scr_width; ++col) {
        const int64_t t = border + col;
        const int64_t horizon = h1 + ((h2 - h1) * col) / (scr_width - 1);
        int64_t ray = forward_ray + scr_cortab[t];
        // One turn at most is added or removed, so forward_ray must already be about one turn.
        if (ray > 2559)
            ray -= 2560;
        else if (ray < 0)
            ray += 2560;
        int64_t vInc = dist_tab[ray] / cf[t];
        int64_t hInc = dist_tab[(ray + 640) % 2560] / cf[t];
        int64_t h, v, sx, sy;
        if ((ray >= 0 && ray <= 639) || (ray >= 1921 && ray <= 2559)) {
            // With hy 40 and hInc 2048 the first crossing is at 1280 + 1 = 1281.
            h = ((hy * hInc) >> 6) + 1;
            sy = -512;
        } else if (ray >= 641 && ray <= 1919) {
            h = (((64 - hy) * hInc) >> 6) + 1;
            sy = 512;
        } else {
            h = hInc = NEVER;
            sy = -512;
        }
        if (ray >= 1281 && ray <= 2559) {
            v = ((hx * vInc) >> 6) + 1;
            sx = -1;
        } else if (ray >= 1 && ray <= 1279) {
            v = (((64 - hx) * vInc) >> 6) + 1;
            sx = 1;
        } else {
            // Neither distance can win a step against a real crossing, so this axis is never
            // advanced.
            v = vInc = NEVER;
            sx = -1;
        }
        const int64_t n = depth_tab[ray];
        RefWalk(n, start, h, hInc, v, vInc, sx, sy, height, horizon, rr);

        int32_t rows[410], dists[410];
        for (int k = 0; k < 410; ++k) {
            rows[k] = static_cast<int32_t>(rr.row[k]);
            dists[k] = static_cast<int32_t>(rr.dist[k]);
        }
        RefDrawColumn(rows, rr.colour, dists, n, scr_pos + col, zActive[col] != 0, frame);
    }
}
