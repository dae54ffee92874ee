// PNG output of the tool's pictures (libpng).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes an 8-bit RGB picture, rgb holding width * height * 3 bytes, top row first.
// Returns false (after a message on stderr) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
// The same picture into a file already open for writing (closing it is the caller's);
// name only appears in a message.
bool WritePng(FILE* fp, const std::string& name, int width, int height, const std::vector<uint8_t>& rgb);
// Writes a palette picture: indices holds width * height palette entries, top row first,
// palette the 256 colours as 8-bit RGB. Returns false (after a message) on failure.
bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                     const std::array<std::array<uint8_t, 3>, 256>& palette);
