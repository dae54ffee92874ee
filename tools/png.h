// PNG output of the tool's pictures (libpng).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGB picture, rgb holding width * height * 3 bytes, top row first.
// Returns false (after a message on stderr) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
