// The pictures a backend puts on screen, as 0x00RRGGBB pixels, top row first: the flight
// page through the palette, and the text screen drawn with its glyphs. No window system
// involved, so the tests and the screenshot key see exactly what the window shows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

constexpr int CELL_WIDTH = 9;    // the VGA text mode's 9-dot cells...
constexpr int CELL_HEIGHT = 16;  // ...of 16 scan lines, for 8 x 16 glyphs
constexpr int TEXT_PIXEL_WIDTH = TEXT_COLS * CELL_WIDTH;     // 720
constexpr int TEXT_PIXEL_HEIGHT = TEXT_ROWS * CELL_HEIGHT;   // 400

// One glyph: 16 rows top first, bit 7 the leftmost dot.
using Glyph = std::array<uint8_t, CELL_HEIGHT>;
using GlyphTable = std::array<Glyph, 256>;

// The 16 text colours of attribute nibbles 0..15, as the VGA's default DAC shows them.
extern const std::array<uint32_t, 16> textColors;

// A 6-bit DAC component as 8 bits: 0 stays 0, 63 becomes 255.
constexpr uint8_t Expand6(uint8_t v)
{
    v &= 63;
    return static_cast<uint8_t>(v << 2 | v >> 4);
}

// Called by the backends when they present: page (0-3) through vgaPalette, at the
// current detail's size (PageImageSize: 320 x 200 at detail 1, 320N x 200N at detail N),
// which the window shows at 4:3 as it does the original page.
struct ImageSize {
    int w = 0, h = 0;
};
ImageSize PageImageSize();
void PageToRgb(int page, uint32_t* out);

// The cursor's scan lines within the 16-line cell; shown false when start > end.
struct CursorLines {
    bool shown = false;
    int first = 0, last = 0;
};
// Called by TextToRgb: cursor shapes are given as for the BIOS, in an 8-line cell; as the
// VGA BIOS does, lines in the lower half keep their distance to the cell's bottom, so the
// underline 6-7 lands on lines 13-14. Values 8 to 15 are taken as lines of the 16-line cell.
CursorLines CursorScanLines(int start, int end);

// Called by the backends when the text screen shows: 720 x 400 pixels of p's cells. The
// ninth column repeats the eighth for codes 0xC0..0xDF (the line-drawing characters), as
// on VGA. Attribute bit 7 blinks the character: it shows only while blinkOn. The cursor
// shows only while cursorOn, in the foreground colour of the cell it is in.
void TextToRgb(const CPlatform& p, const GlyphTable& font, bool cursorOn, bool blinkOn, uint32_t* out);

// Everything a text-screen picture shows at one moment besides the glyphs: the cells, the
// cursor and the two blink phases. The backends redraw the text screen only when the
// picture of now differs from the one on screen.
struct TextPicture {
    std::array<TextCell, TEXT_COLS * TEXT_ROWS> cells{};
    int cursorX = 0, cursorY = 0, cursorStart = 0, cursorEnd = 0;
    bool cursorOn = false, blinkOn = true;
    bool operator==(const TextPicture&) const = default;
};
// Called by the backends before they present the text screen: p's picture ms milliseconds
// into a clock that runs the blink phases (the cursor's, and the characters' with bit 7).
TextPicture TextPictureAt(const CPlatform& p, uint64_t ms);
// Called by backends that sleep while waiting for a key: milliseconds from ms until the
// next moment TextPictureAt can change by the clock alone (a blink phase begins), at least 1.
uint32_t MsToNextBlinkPhase(uint64_t ms);

// Called by backends whose screen takes bytes R, G, B, A (a browser's canvas): n pixels
// of 0x00RRGGBB as opaque RGBA.
void RgbToRgba(const uint32_t* rgb, size_t n, uint8_t* rgba);

// Called by the backends' screenshot key: what shows (the visible page while graphics are
// on, else the text screen with its cursor and every character lit) at 4:3 as the window
// shows it, every pixel repeated whole, so the picture stays crisp.
struct ScreenshotPicture {
    int w = 0, h = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};
ScreenshotPicture ScreenshotPictureOf(const CPlatform& p, const GlyphTable& font, bool graphics,
                                      int visiblePage);

// Called by the window on every redraw: the largest 4:3 rectangle centred in w x h.
struct Rect43 {
    int x = 0, y = 0, w = 0, h = 0;
};
Rect43 Letterbox43(int w, int h);

// Blink periods (on, then off for as long): VGA runs the cursor through one every 16
// frames and blinking characters every 32 frames of its 70 Hz refresh.
constexpr uint32_t CURSOR_BLINK_PERIOD_MS = 229;
constexpr uint32_t CHAR_BLINK_PERIOD_MS = 457;
