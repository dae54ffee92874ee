#include "platform/screen_image.h"

#include <algorithm>

#include "platform/resample.h"
#include "vga/vga.h"

const std::array<uint32_t, 16> textColors = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

void PageToRgb(int page, uint32_t* out)
{
    // Built anew on each call, so a palette change shows in the next picture even if the page's
    // pixels stayed the same.
    std::array<uint32_t, 256> lut;
    for (int i = 0; i < 256; ++i) {
        const auto& e = vgaPalette[i];
        lut[i] = uint32_t{Expand6(e[0])} << 16 | uint32_t{Expand6(e[1])} << 8 | Expand6(e[2]);
    }
    ReadPageRgb(page, lut, out);
}

ImageSize PageImageSize()
{
    return {PageWidth(), PageHeight()};
}

CursorLines CursorScanLines(int start, int end)
{
    const auto line = [](int v) {
        v &= 31;
        if (v >= 8)
            return std::min(v, CELL_HEIGHT - 1);
        return v < 4 ? v : v + 7;
    };
    CursorLines c;
    c.first = line(start);
    c.last = line(end);
    c.shown = start <= end && c.first <= c.last;
    return c;
}

void TextToRgb(const CPlatform& p, const GlyphTable& font, bool cursorOn, bool blinkOn, uint32_t* out)
{
    for (int row = 0; row < TEXT_ROWS; ++row) {
        for (int col = 0; col < TEXT_COLS; ++col) {
            const TextCell cell = p.text[row * TEXT_COLS + col];
            const uint32_t fg = textColors[cell.attr & 15];
            const uint32_t bg = textColors[(cell.attr >> 4) & 7];
            const bool visible = !(cell.attr & 0x80) || blinkOn;
            const bool lineChar = cell.ch >= 0xC0 && cell.ch <= 0xDF;
            const Glyph& g = font[cell.ch];
            uint32_t* dst = out + row * CELL_HEIGHT * TEXT_PIXEL_WIDTH + col * CELL_WIDTH;
            for (int y = 0; y < CELL_HEIGHT; ++y, dst += TEXT_PIXEL_WIDTH) {
                const unsigned bits = visible ? g[y] : 0u;
                for (int x = 0; x < 8; ++x)
                    dst[x] = (bits & (0x80u >> x)) ? fg : bg;
                dst[8] = (lineChar && (bits & 1u)) ? fg : bg;
            }
        }
    }

    // Drawn after the cells, because it overwrites whole 9-pixel lines of the glyph beneath.
    const CursorLines c = CursorScanLines(p.cursorStart, p.cursorEnd);
    if (!cursorOn || !c.shown || p.cursorX < 0 || p.cursorX >= TEXT_COLS || p.cursorY < 0 ||
        p.cursorY >= TEXT_ROWS)
        return;
    const uint32_t fg = textColors[p.text[p.cursorY * TEXT_COLS + p.cursorX].attr & 15];
    for (int y = c.first; y <= c.last; ++y) {
        uint32_t* dst = out + (p.cursorY * CELL_HEIGHT + y) * TEXT_PIXEL_WIDTH + p.cursorX * CELL_WIDTH;
        std::fill(dst, dst + CELL_WIDTH, fg);
    }
}

TextPicture TextPictureAt(const CPlatform& p, uint64_t ms)
{
    TextPicture t;
    t.cells = p.text;
    t.cursorX = p.cursorX;
    t.cursorY = p.cursorY;
    t.cursorStart = p.cursorStart;
    t.cursorEnd = p.cursorEnd;
    // 229 / 2 rounds down, so the cursor is on for 114 ms and off for 115. A hidden shape stays
    // false, which keeps its phase from forcing redraws.
    t.cursorOn = CursorScanLines(p.cursorStart, p.cursorEnd).shown && ms % CURSOR_BLINK_PERIOD_MS < CURSOR_BLINK_PERIOD_MS / 2;
    bool blinking = false;
    for (const TextCell& c : p.text)
        blinking = blinking || (c.attr & 0x80);
    // Without blinking characters the phase changes nothing, so it stays fixed.
    t.blinkOn = !blinking || ms % CHAR_BLINK_PERIOD_MS < CHAR_BLINK_PERIOD_MS / 2;
    return t;
}

uint32_t MsToNextBlinkPhase(uint64_t ms)
{
    // Each period's phases change at 0 and at half the period.
    const auto toNext = [ms](uint32_t period) {
        const uint32_t at = static_cast<uint32_t>(ms % period), half = period / 2;
        return at < half ? half - at : period - at;
    };
    return std::min(toNext(CURSOR_BLINK_PERIOD_MS), toNext(CHAR_BLINK_PERIOD_MS));
}

void RgbToRgba(const uint32_t* rgb, size_t n, uint8_t* rgba)
{
    for (size_t i = 0; i < n; ++i, rgba += 4) {
        rgba[0] = static_cast<uint8_t>(rgb[i] >> 16);
        rgba[1] = static_cast<uint8_t>(rgb[i] >> 8);
        rgba[2] = static_cast<uint8_t>(rgb[i]);
        rgba[3] = 255;
    }
}

Rect43 Letterbox43(int w, int h)
{
    Rect43 r;
    if (w <= 0 || h <= 0)
        return r;
    // Wider than 4:3: bars left and right; otherwise bars above and below.
    if (static_cast<int64_t>(w) * 3 > static_cast<int64_t>(h) * 4) {
        // 1920 x 1080 gives 1440 x 1080 at x = 240. The products are 64-bit so that large sizes
        // cannot overflow.
        r.h = h;
        r.w = static_cast<int>(static_cast<int64_t>(h) * 4 / 3);
    } else {
        r.w = w;
        r.h = static_cast<int>(static_cast<int64_t>(w) * 3 / 4);
    }
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

ScreenshotPicture ScreenshotPictureOf(const CPlatform& p, const GlyphTable& font, bool graphics,
                                      int visiblePage)
{
    const ImageSize page = PageImageSize();
    const int w = graphics ? page.w : TEXT_PIXEL_WIDTH;
    const int h = graphics ? page.h : TEXT_PIXEL_HEIGHT;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    if (graphics)
        PageToRgb(visiblePage, pixels.data());
    else
        TextToRgb(p, font, true, true, pixels.data());
    const ShotSize shot = ScreenshotSize(w, h);
    return {shot.w, shot.h, ScaleNearest(pixels.data(), w, h, shot.w, shot.h)};
}
