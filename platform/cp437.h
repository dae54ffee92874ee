// The PC text screen's character set (code page 437) as Unicode code points, for
// building the text screen's glyph table from a Unicode font.
#pragma once

#include <array>
#include <cstdint>

// Entry c: the code point shown for character code c. Code 0 is shown blank (0).
extern const std::array<uint16_t, 256> cp437ToUnicode;
