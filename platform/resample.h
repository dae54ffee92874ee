// Pictures of 0x00RRGGBB pixels, top row first, at another size: the window's text screen
// when it is shown smaller than 720 x 400, and the screenshots at 4:3.
#pragma once

#include <cstdint>
#include <vector>

// Called by the window when it shows a picture smaller than its own size in either
// direction: every output pixel is the mean of the source area it covers (an enlarged
// direction the same way), so no stroke of a glyph is ever dropped, only made fainter.
std::vector<uint32_t> ResampleArea(const uint32_t* src, int sw, int sh, int dw, int dh);

// Called by the screenshot key: each output pixel the source pixel its centre lies in,
// so an enlarged picture keeps every pixel, crisp.
std::vector<uint32_t> ScaleNearest(const uint32_t* src, int sw, int sh, int dw, int dh);

// The size a screenshot of a w x h picture gets: 4:3 as the window shows it, at least
// 1280 x 960 and never narrower or lower than the picture.
struct ShotSize {
    int w = 0, h = 0;
};
ShotSize ScreenshotSize(int w, int h);
