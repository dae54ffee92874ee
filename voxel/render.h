// The voxel renderer: one ray per landscape column, front to back, integer only.
#pragma once

#include <array>
#include <cstdint>

// Per window column (0 = the window's first): nonzero where objects may cover the column
// this frame, so the landscape records its depth there. Set by the player's window.
extern std::array<int32_t, 160> bZActive;

// Called once per window and frame by the player's window: draws the landscape seen from
// map coordinates (x, y) at `height` cell units along `forward_ray` (angle units) into
// landscape columns scr_pos .. scr_pos + scr_width - 1 of `page`, the horizon at row h1 in
// the first column and h2 in the last (rows counted from the bottom).
void DrawLandscape(long x, long y, long height, long forward_ray, long h1, long h2, long scr_pos,
                   long scr_width, long page);
