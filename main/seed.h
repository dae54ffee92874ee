// Course seeds as the course list writes them.
#pragma once

#include <cstdint>
#include <string>

// Like atoi: blanks, an optional sign, decimal digits up to the first other character
// (none gives 0); the value taken modulo 2^32, so "-1" is 4294967295. Never overflows.
uint32_t SeedFromText(const char* s);

// Called by the course checks and the pack reader: blanks, an optional sign, at least one
// digit, trailing blanks: what a seed line holds.
bool LooksLikeSeed(const std::string& s);
