// The landscape at high detail (2, 4 or 8): the same view as the original renderer's,
// drawn one ray per pixel column into pages of 320N x 200N, rows and heights scaled by N.
// Detail 1 is the original renderer (render.h), untouched.
#pragma once

#include <array>
#include <cstdint>

#include "vga/vga.h"

// Per ray column of the window (0 = its first): nonzero where objects may cover the
// column this frame, so the landscape records its depth there. Set by the player's window.
extern std::array<int32_t, MAX_PAGE_WIDTH> bZActiveDetail;

// Called by main, the tool and the tests before a flight starts: pages, depth buffer and
// view tables for detail n (1, 2, 4 or 8; anything else counts as 1) and rays that walk
// viewDistance cells of ray length (150, the original, up to 400; used from detail 2 on).
// Detail 1 puts back the original pages and depth buffer.
void SetDetail(int n, int viewDistance = 150);

// Called by the glider's constructor: the view distance in cells (world units), 150 at
// detail 1 whatever was asked for.
int ViewDistance();

// Called by the player's window once per frame at detail 2 and up, in place of
// DrawLandscape: the landscape seen from map coordinates (x, y) at `height` cell units
// along forward_ray (fine angle units, 0 to 40,960) into pixel columns scr_pos ..
// scr_pos + scr_width - 1 of `page`, the horizon at row h1 in the first column and h2 in
// the last (rows of the page counted from the bottom). Nothing is drawn at detail 1 or for
// a window outside the page.
void DrawDetailLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                         long scr_width, long page);
// Called by the benchmarks and tests: the same, returning the number of cells the rays
// looked at (the eye's cell and the next one on each ray are never looked at).
long DrawDetailLandscapeCounted(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                                long scr_width, long page);
