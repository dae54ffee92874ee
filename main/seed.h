// Course seeds as the course list writes them.
#pragma once

#include <cstdint>

// Like atoi: blanks, an optional sign, decimal digits up to the first other character
// (none gives 0); the value taken modulo 2^32, so "-1" is 4294967295. Never overflows.
uint32_t SeedFromText(const char* s);
