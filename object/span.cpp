#include "object/span.h"

#include <algorithm>

#include "vga/vga.h"
#include "voxel/map.h"

void DrawSpan(int32_t page, int32_t x, int32_t y, int32_t len, int32_t colour, int32_t depth)
{
    if (x < 0 || x >= SCREEN_WIDTH || len <= 0)
        return;
    const int64_t from = std::max<int64_t>(y, 0);
    const int64_t to = std::min<int64_t>(int64_t{y} + len, SCREEN_HEIGHT);
    const int16_t z = static_cast<int16_t>(depth);
    const uint8_t c = static_cast<uint8_t>(colour);
    // The column's pixels are one byte of every 16-bit word of its column pair.
    uint8_t* pixel = reinterpret_cast<uint8_t*>(PagePairColumn(page, x >> 1)) + (x & 1);
    int16_t* zbuf = ZBufBottom(x);
    for (int64_t row = from; row < to; ++row) {
        if (z <= zbuf[-row]) {
            pixel[2 * row] = c;
            zbuf[-row] = z;
        }
    }
}
