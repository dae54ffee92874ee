/*
 * Draws by setting pixels in the picture's byte buffer. Squares, lines and texts all come down to
 * Plot, the one place that writes bytes, so its bounds test clips every shape. Text and TextWidth
 * share the glyph widths in allpatterns, so a caller can place a text by its measured width.
 */
#include "tools/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "letter/letter.h"

void CCanvas::Plot(int x, int y, const Rgb& c)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    p[0] = c[0];
    p[1] = c[1];
    p[2] = c[2];
}

void CCanvas::Dot(int x, int y, int r, const Rgb& c)
{
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            Plot(x + dx, y + dy, c);
}

void CCanvas::Line(int x0, int y0, int x1, int y1, const Rgb& c, int thick, bool dashed)
{
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term: dy is kept negative, so one sum serves every direction, and a step
    // may move both x and y.
    int err = dx + dy;
    // Thick 3 gives offsets -1 to 1, thick 2 gives 0 to 1: the odd pixel falls right and below.
    const int r = (thick - 1) / 2;
    for (int step = 0;; ++step) {
        if (!dashed || (step / 6) % 2 == 0) {
            for (int oy = -r; oy <= thick - 1 - r; ++oy)
                for (int ox = -r; ox <= thick - 1 - r; ++ox)
                    Plot(x0 + ox, y0 + oy, c);
        }
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void CCanvas::Text(int x, int y, const std::string& s, const Rgb& c, int scale)
{
    const Rgb dark{0, 0, 0};
    // The dark outlines of the whole text go down first; in a single pass, a glyph's outline would
    // cut into its left neighbour.
    for (int pass = 0; pass < 2; ++pass) {
        int gx = x;
        for (const char ch : s) {
            const onepattern& p = allpatterns[static_cast<uint8_t>(ch)];
            for (int i = 0; i < p.width; ++i)
                for (int k = 0; k < GLYPH_SIZE; ++k) {
                    if (!p.data[i][k])
                        continue;
                    // Byte k lies k rows above the glyph's bottom row.
                    const int px = gx + i * scale, py = y + (GLYPH_SIZE - 1 - k) * scale;
                    for (int by = 0; by < scale; ++by)
                        for (int bx = 0; bx < scale; ++bx) {
                            if (pass == 0) {
                                Dot(px + bx, py + by, 1, dark);
                            } else {
                                Plot(px + bx, py + by, c);
                            }
                        }
                }
            gx += p.width * scale;
        }
    }
}

int CCanvas::TextWidth(const std::string& s, int scale)
{
    int w = 0;
    for (const char ch : s)
        w += allpatterns[static_cast<uint8_t>(ch)].width * scale;
    return w;
}
