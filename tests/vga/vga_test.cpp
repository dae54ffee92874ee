/*
 * Drives the display functions and reads the result back through ReadPageLinear, vgaPalette or
 * visiblePage. Pages, palette and platform pointer are global and outlive a test, so a test that
 * needs blank pages calls InitVga itself, and the one that swaps the platform puts the old one
 * back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/null_platform.h"
#include "vga/vga.h"

namespace {

// Records what the display asks of the machine.
class RecordingPlatform : public CNullPlatform {
public:
    std::vector<int> modes, shown;
    void SetGraphicsMode(bool on) override { modes.push_back(on ? 1 : 0); }
    void ShowPage(int page) override { shown.push_back(page); }
};

std::vector<uint8_t> Linear(int page)
{
    std::vector<uint8_t> out(SCREEN_WIDTH * SCREEN_HEIGHT);
    ReadPageLinear(page, out.data());
    return out;
}

TEST(Vga, InitClearsEveryPageAndShowsPageZero)
{
    // The sum wraps at 256, so a few pixels start at 0 already; the others must be cleared for the
    // test to pass.
    for (int p = 0; p < PAGE_COUNT; ++p)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            for (int row = 0; row < SCREEN_HEIGHT; ++row)
                *PagePixel(p, x, row) = static_cast<uint8_t>(1 + p + x + row);
    // Moves the visible page off 0, so the check below fails if InitVga leaves it alone.
    SetVisiblePage(2);
    InitVga();
    EXPECT_EQ(visiblePage, 0);
    for (int p = 0; p < PAGE_COUNT; ++p)
        for (uint8_t v : Linear(p))
            ASSERT_EQ(v, 0) << "page " << p;
}

TEST(Vga, PaletteKeepsTheTopSixBitsOfEachLowByte)
{
    struct Case {
        int c, r, g, b;
        int entry;
        uint8_t r6, g6, b6;
    };
    // The low byte of a component is shifted right by two: 30 gives 7, 65 gives 16, 110 gives 27.
    // -1 has the low byte 255 and so gives 63.
    const Case cases[] = {
        {10, 255, 255, 255, 10, 63, 63, 63},
        {11, 3, 3, 3, 11, 0, 0, 0},
        {12, 0, 0, 0, 12, 0, 0, 0},
        {255, 30, 65, 110, 255, 7, 16, 27},  // the sky
        {4, 4, 7, 8, 4, 1, 1, 2},
        {256 + 5, 256 + 4, -1, 0x1FF, 5, 1, 63, 63},  // index and components: low byte
        {-1, 128, 64, 252, 255, 32, 16, 63},
    };
    for (const Case& k : cases) {
        SetColor(k.c, k.r, k.g, k.b);
        const auto& e = vgaPalette[k.entry];
        EXPECT_EQ(e[0], k.r6) << "SetColor(" << k.c << ", " << k.r << ", " << k.g << ", " << k.b << ")";
        EXPECT_EQ(e[1], k.g6) << "SetColor(" << k.c << ", " << k.r << ", " << k.g << ", " << k.b << ")";
        EXPECT_EQ(e[2], k.b6) << "SetColor(" << k.c << ", " << k.r << ", " << k.g << ", " << k.b << ")";
    }
}

TEST(Vga, PageNumbersAreTakenModuloFour)
{
    // -1 must give 3, where a plain C++ remainder would give -1.
    const int pages[][2] = {{0, 0}, {3, 3}, {4, 0}, {5, 1}, {7, 3}, {-1, 3}};
    for (const auto& p : pages) {
        SetVisiblePage(p[0]);
        EXPECT_EQ(visiblePage, p[1]) << "SetVisiblePage(" << p[0] << ")";
    }
}

TEST(Vga, LinearReadingPutsTheTopRowFirst)
{
    InitVga();
    *PagePixel(1, 0, 0) = 1;      // bottom-left
    *PagePixel(1, 319, 199) = 2;  // top-right
    *PagePixel(1, 1, 0) = 3;      // right pixel of the first pair
    *PagePixel(1, 200, 57) = 4;
    // One word covers two neighbouring pixels; with the same value in both bytes, their order does
    // not matter here.
    PagePairColumn(1, 80)[10] = 0x0505;  // landscape column 80: pixels 160 and 161
    const auto out = Linear(1);
    EXPECT_EQ(out[199 * 320 + 0], 1);
    EXPECT_EQ(out[0 * 320 + 319], 2);
    EXPECT_EQ(out[199 * 320 + 1], 3);
    EXPECT_EQ(out[(199 - 57) * 320 + 200], 4);
    EXPECT_EQ(out[(199 - 10) * 320 + 160], 5);
    EXPECT_EQ(out[(199 - 10) * 320 + 161], 5);
    int set = 0;
    for (uint8_t v : out)
        set += v != 0;
    // Four single pixels plus the two of the pair.
    EXPECT_EQ(set, 6);
    for (uint8_t v : Linear(0))  // other pages untouched
        ASSERT_EQ(v, 0);
}

TEST(Vga, ModeSwitchesAndPageChoicesReachThePlatform)
{
    RecordingPlatform platform;
    pPlatform = &platform;
    InitVga();
    SetVisiblePage(3);
    SetVisiblePage(6);
    CloseVga();
    // The recorder is a local object, so the global pointer must leave it before the test returns.
    pPlatform = &nullPlatform;
    EXPECT_EQ(platform.modes, (std::vector<int>{1, 0}));
    // Page 6 arrives already reduced to 2, and InitVga adds no entry although it selects page 0.
    EXPECT_EQ(platform.shown, (std::vector<int>{3, 2}));
}

}  // namespace
