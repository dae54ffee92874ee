#include "object/span.h"

#include <algorithm>

#include "vga/vga.h"
#include "voxel/map.h"

void DrawSpan(int32_t page, int32_t x, int32_t y, int32_t len, int32_t colour, int32_t depth)
{
    if (x < 0 || x >= PageWidth() || len <= 0)
        return;
    const int64_t from = std::max<int64_t>(y, 0);
    const int64_t to = std::min<int64_t>(int64_t{y} + len, PageHeight());
    const int16_t z = static_cast<int16_t>(depth);
    const uint8_t c = static_cast<uint8_t>(colour);
    // At detail 1 the column's pixels are one byte of every 16-bit word of its column pair.
    uint8_t* pixel = PagePixel(page, x, 0);
    const int64_t stride = PageRowStride();
    int16_t* zbuf = ZBufBottom(x);
    for (int64_t row = from; row < to; ++row) {
        if (z <= zbuf[-row]) {
            pixel[stride * row] = c;
            zbuf[-row] = z;
        }
    }
}
