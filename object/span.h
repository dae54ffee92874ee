// Vertical runs of one colour with the per-pixel depth test of the flight screen.
#pragma once

#include <cstdint>

// Called by the polygon filler and by the crashed window: rows y to y + len - 1 (counted
// upward from the bottom) of screen column x on page. A pixel takes the colour's low
// byte, and its depth entry the depth, where the depth (as a signed 16-bit value) is not
// greater than the entry. Columns and rows outside the page (0-319 and 0-199 at detail 1)
// are left alone.
void DrawSpan(int32_t page, int32_t x, int32_t y, int32_t len, int32_t colour, int32_t depth);
