// A plain, slow landscape renderer kept only to check the real one: the walk and the column
// drawing written out step by step into a picture in screen order.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct RefFrame {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200);  // row * 320 + column, top row first
    std::vector<int16_t> depth = std::vector<int16_t>(320 * 200);   // same order
};

// Draws one landscape column like DrawColumn (DrawZColumn with depth) from per-ray tables.
void RefDrawColumn(const int32_t* rows, const uint8_t* cells, const int32_t* dists, long n, long col,
                   bool depth, RefFrame& frame);

// Draws like DrawLandscape into frame, recording depth in the window columns flagged in zActive.
void RefDrawLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                      long scr_width, const std::array<int32_t, 160>& zActive, RefFrame& frame);
