// Shared set-up of the landscape tests: the view tables, maps, and the page and depth
// buffer read back in screen order (top row first).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/output.h"
#include "vga/vga.h"
#include "voxel/map.h"
#include "voxel/tables.h"

class LandscapeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        consoleSilent = true;
        InitLandscapeGlobals(160);
        consoleSilent = false;
    }
    static void FillMap(uint16_t cell) { map.fill(cell); }

    // Pixel (screen column x, row counted from the bottom) of a page.
    static uint8_t Pixel(int page, int x, int row) { return *PagePixel(page, x, row); }
    // Depth-buffer entry of pixel column x, row counted from the bottom.
    static int16_t Depth(int x, int row) { return ZBufBottom(x)[-row]; }

    static std::vector<uint8_t> PageInScreenOrder(int page)
    {
        std::vector<uint8_t> out(320 * 200);
        ReadPageLinear(page, out.data());
        return out;
    }
    static std::vector<int16_t> DepthInScreenOrder()
    {
        std::vector<int16_t> out(320 * 200);
        for (int x = 0; x < 320; ++x)
            for (int row = 0; row < 200; ++row)
                out[(199 - row) * 320 + x] = Depth(x, row);
        return out;
    }
};
