/*
 * Turns seed text into a 32-bit number and separately checks its form; the conversion reports no
 * error, so only the check tells "abc" from "0".
 */
#include "main/seed.h"

#include <cctype>
#include <string>

uint32_t SeedFromText(const char* s)
{
    // The cast matters: isspace is undefined for a negative char.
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

bool LooksLikeSeed(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    const size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
        ++i;
    // No digit moved i, so "" and "-" fail here.
    if (i == digits)
        return false;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    // "12 x" stops at index 3 of 4: false.
    return i == s.size();
}
