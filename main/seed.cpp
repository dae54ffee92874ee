/*
 * Turns decimal text into a 32-bit seed in one pass.
 */
#include "main/seed.h"

#include <cctype>

uint32_t SeedFromText(const char* s)
{
    // The cast matters: isspace is undefined for negative char values.
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    uint32_t v = 0;  // unsigned arithmetic wraps modulo 2^32 by definition
    while (*s >= '0' && *s <= '9')
        v = v * 10u + static_cast<uint32_t>(*s++ - '0');
    return negative ? 0u - v : v;
}
