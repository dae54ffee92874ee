#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/pit_clock.h"
#include "platform/scripted/scripted_platform.h"
#include "platform/screen_image.h"
#include "vga/vga.h"

namespace {

// The characters of the title screen's frames and boxes.
TEST(Cp437, FrameCharactersMapToBoxDrawing)
{
    const std::pair<int, uint16_t> cases[] = {
        {201, 0x2554}, {205, 0x2550}, {187, 0x2557}, {186, 0x2551}, {200, 0x255A}, {188, 0x255D},
        {176, 0x2591}, {218, 0x250C}, {196, 0x2500}, {191, 0x2510}, {179, 0x2502}, {192, 0x2514},
        {217, 0x2518}, {'A', 'A'},    {' ', ' '},    {0, 0},        {1, 0x263A},   {127, 0x2302},
        {255, 0x00A0},
    };
    for (const auto& [code, unicode] : cases)
        EXPECT_EQ(cp437ToUnicode[code], unicode) << "code " << code;
}

TEST(Cp437, EveryCodeButZeroHasItsOwnCodePoint)
{
    std::vector<uint16_t> seen(cp437ToUnicode.begin() + 1, cp437ToUnicode.end());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_NE(seen.front(), 0);
}

TEST(PitClock, CountsClocksOfTheTimerAndWraps)
{
    const uint64_t ns = 1000000000;
    EXPECT_EQ(PitStamp(0, ns), 0u);
    EXPECT_EQ(PitStamp(ns, ns), 1193181u);             // one second
    EXPECT_EQ(PitStamp(3 * ns, ns), 3579545u);         // three seconds exactly
    EXPECT_EQ(PitStamp(838, ns), 0u);                  // below one clock...
    EXPECT_EQ(PitStamp(839, ns), 1u);                  // ...and one clock (838.1 ns)
    // 2^32 clocks are about 3599.6 s; one hour lands just past the wrap.
    const uint64_t hour = 3600ull * ns;
    EXPECT_EQ(PitStamp(hour, ns), static_cast<uint32_t>(3600ull * 3579545 / 3));
    EXPECT_LT(PitStamp(hour, ns), PitStamp(hour - ns, ns));
    // Never backwards across the step from one whole second to the next.
    uint32_t last = 0;
    for (uint64_t t = 5 * ns - 2000; t < 5 * ns + 2000; t += 7) {
        const uint32_t s = PitStamp(t, ns);
        EXPECT_GE(s, last);
        last = s;
    }
    // Any counter frequency: a week of a 10 MHz counter.
    EXPECT_EQ(PitStamp(604800ull * 10000000, 10000000), static_cast<uint32_t>(604800ull * 3579545 / 3));
}

TEST(ScreenImage, DacComponentsExpandToFullRange)
{
    EXPECT_EQ(Expand6(0), 0);
    EXPECT_EQ(Expand6(63), 255);
    EXPECT_EQ(Expand6(42), 170);
    EXPECT_EQ(Expand6(21), 85);
    EXPECT_EQ(Expand6(7), 28);   // the sky's red, 30 >> 2
}

TEST(ScreenImage, PageGoesThroughThePaletteTopRowFirst)
{
    for (auto& c : pages[2])
        c.fill(0);
    SetColor(5, 255, 0, 0);
    SetColor(6, 30, 65, 110);
    *PagePixel(2, 0, 199) = 5;   // top left
    *PagePixel(2, 319, 0) = 6;   // bottom right
    std::vector<uint32_t> rgb(SCREEN_WIDTH * SCREEN_HEIGHT);
    PageToRgb(2, rgb.data());
    EXPECT_EQ(rgb[0], 0xFF0000u);
    EXPECT_EQ(rgb[199 * 320 + 319], (uint32_t{Expand6(7)} << 16) | (uint32_t{Expand6(16)} << 8) | Expand6(27));
    EXPECT_EQ(rgb[1], (uint32_t{Expand6(vgaPalette[0][0])} << 16) | (uint32_t{Expand6(vgaPalette[0][1])} << 8) |
                          Expand6(vgaPalette[0][2]));
}

TEST(ScreenImage, CursorShapesOfTheConsole)
{
    struct Case {
        int start, end;
        bool shown;
        int first, last;
    };
    const Case cases[] = {
        {6, 7, true, 13, 14},   // cursoron: the underline
        {7, 0, false, 0, 0},    // cursoroff
        {0, 7, true, 0, 14},    // a block
        {13, 14, true, 13, 14}, // already in 16-line terms
        {8, 20, true, 8, 15},   // clipped to the cell
    };
    for (const Case& c : cases) {
        const CursorLines l = CursorScanLines(c.start, c.end);
        EXPECT_EQ(l.shown, c.shown) << c.start << "-" << c.end;
        if (c.shown) {
            EXPECT_EQ(l.first, c.first) << c.start << "-" << c.end;
            EXPECT_EQ(l.last, c.last) << c.start << "-" << c.end;
        }
    }
}

class TextImage : public ::testing::Test {
protected:
    ScriptedPlatform p;
    GlyphTable font{};
    std::vector<uint32_t> rgb = std::vector<uint32_t>(TEXT_PIXEL_WIDTH * TEXT_PIXEL_HEIGHT);

    uint32_t At(int x, int y) const { return rgb[y * TEXT_PIXEL_WIDTH + x]; }
    void SetUp() override
    {
        font[0xC4].fill(0xFF);  // a full block for a line character...
        font['X'].fill(0xFF);   // ...and for a letter
        font['.'].fill(0x01);   // only the eighth column
        font[0xDF].fill(0x01);
        p.SetCursorShape(7, 0);
    }
};

TEST_F(TextImage, NinthColumnRepeatsTheEighthOnlyForLineCharacters)
{
    p.PutCell(0, 0, 0xC4, 0x07);
    p.PutCell(1, 0, 'X', 0x07);
    p.PutCell(2, 0, '.', 0x07);
    p.PutCell(3, 0, 0xDF, 0x07);
    TextToRgb(p, font, true, true, rgb.data());
    EXPECT_EQ(At(8, 5), 0xAAAAAAu);        // 0xC4: ninth column lit
    EXPECT_EQ(At(9 + 7, 5), 0xAAAAAAu);    // 'X': eighth lit...
    EXPECT_EQ(At(9 + 8, 5), 0x000000u);    // ...ninth is background
    EXPECT_EQ(At(18 + 7, 0), 0xAAAAAAu);
    EXPECT_EQ(At(18 + 8, 0), 0x000000u);
    EXPECT_EQ(At(27 + 8, 15), 0xAAAAAAu);  // 0xDF, the last of the range
}

TEST_F(TextImage, AttributesGiveForegroundBackgroundAndBlink)
{
    p.PutCell(0, 1, 'X', 0x1E);   // yellow on blue
    p.PutCell(1, 1, ' ', 0x70);   // reverse video: light grey background
    p.PutCell(2, 1, 'X', 0x9C);   // blinking light red on blue
    TextToRgb(p, font, true, true, rgb.data());
    EXPECT_EQ(At(0, 16), 0xFFFF55u);
    EXPECT_EQ(At(8, 16), 0x0000AAu);       // ninth column of a letter: background
    EXPECT_EQ(At(9, 16), 0xAAAAAAu);
    EXPECT_EQ(At(18, 16), 0xFF5555u);
    TextToRgb(p, font, true, false, rgb.data());
    EXPECT_EQ(At(18, 16), 0x0000AAu);      // blinked off: background only
    EXPECT_EQ(At(0, 16), 0xFFFF55u);       // non-blinking cells stay
}

TEST_F(TextImage, UnderlineCursorInTheCellsForeground)
{
    p.PutCell(5, 2, ' ', 0x1E);
    p.SetCursorPos(5, 2);
    p.SetCursorShape(6, 7);
    TextToRgb(p, font, true, true, rgb.data());
    const int x = 5 * 9, y = 2 * 16;
    EXPECT_EQ(At(x, y + 12), 0x0000AAu);
    EXPECT_EQ(At(x, y + 13), 0xFFFF55u);
    EXPECT_EQ(At(x + 8, y + 14), 0xFFFF55u);
    EXPECT_EQ(At(x, y + 15), 0x0000AAu);
    TextToRgb(p, font, false, true, rgb.data());   // blinked off
    EXPECT_EQ(At(x, y + 13), 0x0000AAu);
    p.SetCursorShape(7, 0);                         // hidden
    TextToRgb(p, font, true, true, rgb.data());
    EXPECT_EQ(At(x, y + 13), 0x0000AAu);
    p.SetCursorShape(6, 7);
    p.SetCursorPos(80, 2);                          // off the screen: nothing drawn, no fault
    TextToRgb(p, font, true, true, rgb.data());
    EXPECT_EQ(At(x, y + 13), 0x0000AAu);
}

TEST(ScreenImage, LetterboxKeepsFourToThree)
{
    struct Case {
        int w, h;
        Rect43 r;
    };
    const Case cases[] = {
        {1280, 960, {0, 0, 1280, 960}},
        {1920, 1080, {240, 0, 1440, 1080}},
        {800, 1000, {0, 200, 800, 600}},
        {641, 480, {0, 0, 640, 480}},
        {0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rect43 r = Letterbox43(c.w, c.h);
        EXPECT_EQ(r.x, c.r.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.r.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.r.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.r.h) << c.w << "x" << c.h;
    }
}

}  // namespace

// What the backends compare to skip a redraw: the blink phases follow the clock, and a
// screen without blinking characters has one picture whatever the character phase.
TEST(TextPictures, BlinkPhasesFollowTheClock)
{
    ScriptedPlatform p;
    p.SetCursorShape(6, 7);
    EXPECT_TRUE(TextPictureAt(p, 0).cursorOn);
    EXPECT_FALSE(TextPictureAt(p, CURSOR_BLINK_PERIOD_MS / 2).cursorOn);
    // 229 ms: the cursor on again, the characters in their off phase.
    EXPECT_EQ(TextPictureAt(p, 0), TextPictureAt(p, CURSOR_BLINK_PERIOD_MS));
    p.PutCell(0, 0, 'X', 0x87);
    EXPECT_TRUE(TextPictureAt(p, 0).blinkOn);
    EXPECT_FALSE(TextPictureAt(p, CHAR_BLINK_PERIOD_MS / 2).blinkOn);
    p.SetCursorShape(7, 0);  // hidden: never on
    EXPECT_FALSE(TextPictureAt(p, 0).cursorOn);
}

// A backend that sleeps until the next blink phase misses no change of the picture and
// wakes exactly when one comes.
TEST(TextPictures, NextBlinkPhaseIsTheNextChange)
{
    ScriptedPlatform p;
    p.SetCursorShape(6, 7);
    p.PutCell(0, 0, 'X', 0x87);
    for (uint64_t ms = 0; ms < 2 * CHAR_BLINK_PERIOD_MS * CURSOR_BLINK_PERIOD_MS; ms += 7) {
        const uint32_t wait = MsToNextBlinkPhase(ms);
        ASSERT_GE(wait, 1u);
        EXPECT_EQ(TextPictureAt(p, ms), TextPictureAt(p, ms + wait - 1)) << ms;
        EXPECT_NE(TextPictureAt(p, ms + wait - 1), TextPictureAt(p, ms + wait)) << ms;
    }
}

TEST(TextPictures, CellsAndCursorMakeItDiffer)
{
    ScriptedPlatform p;
    const TextPicture before = TextPictureAt(p, 0);
    p.SetCursorPos(3, 4);
    EXPECT_NE(TextPictureAt(p, 0), before);
    p.SetCursorPos(0, 0);
    p.PutCell(79, 24, 'X', 0x07);
    EXPECT_NE(TextPictureAt(p, 0), before);
}

TEST(CanvasPixels, RgbBecomesOpaqueRgbaBytes)
{
    const uint32_t rgb[2] = {0x123456, 0xFFFFFF};
    uint8_t rgba[8] = {};
    RgbToRgba(rgb, 2, rgba);
    const uint8_t expected[8] = {0x12, 0x34, 0x56, 255, 255, 255, 255, 255};
    EXPECT_TRUE(std::equal(rgba, rgba + 8, expected));
}
