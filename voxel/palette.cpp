/*
 * Loads bytes 1 to 3 of each colour row, skipping byte 0.
 */
#include "voxel/palette.h"

#include "main/colors.h"
#include "vga/vga.h"

void SetAllColors()
{
    for (int i = 0; i < 256; ++i)
        SetColor(i, colors[i][1], colors[i][2], colors[i][3]);
}
