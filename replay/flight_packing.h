// The packing of a recording's data: an adaptive binary range coder, each byte coded bit by
// bit from the top with probabilities that depend on the byte before. A flight's clock
// readings are one byte each, and their jitter follows the one before, so this keeps about
// three bits a frame. Our own few lines, so that every build (the browser's too) reads and
// writes recordings without a compression library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> PackBytes(const std::vector<uint8_t>& in);
// Unpacks exactly `count` bytes; false when the packed data ends before them.
bool UnpackBytes(const uint8_t* in, size_t size, size_t count, std::vector<uint8_t>& out);
