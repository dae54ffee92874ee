// Vegetation classes of the landscape: bands of height with some randomness, replaced
// by another class where the ground is steep.
#pragma once

// Called by computeveg: the height of the cell in row x, column y; a row or column of
// 512 or more has 512 taken off first.
int getheight(int x, int y);

// Called by generate on the final heights: a class 0 to 7 per cell into veg, one random
// draw per cell above htab[0].
void computeveg();
