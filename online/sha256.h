// SHA-256, for what the online hall of fame must not be able to fake or guess: the names
// of stored files, course versions and the stored form of players' tokens.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

std::array<uint8_t, 32> Sha256(std::string_view bytes);
// The digest as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);
