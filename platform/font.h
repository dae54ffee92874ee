// The text screen's glyphs: CP437 characters drawn 8 x 16, made at build time from the
// system's unifont (see cmake/unifont.cmake). Linked into the SDL game only.
#pragma once

#include "platform/screen_image.h"

extern const GlyphTable fontCp437;
