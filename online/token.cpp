/*
 * Builds tokens from a number and a random hex secret, and splits them again under strict checks
 * of their form.
 */
#include "online/token.h"

#include <sys/random.h>

#include <array>
#include <cstdio>

std::string NewSecret()
{
    std::array<uint8_t, 32> bytes;
    size_t got = 0;
    while (got < bytes.size()) {
        // getrandom may give fewer bytes than asked, so the loop goes on from what it has.
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n <= 0)
            return "";
        got += static_cast<size_t>(n);
    }
    std::string s;
    for (uint8_t b : bytes) {
        char hex[3];
        snprintf(hex, sizeof hex, "%02x", b);
        s += hex;
    }
    return s;
}

std::string MakeToken(int64_t id, const std::string& secret)
{
    return std::to_string(id) + "." + secret;
}

bool SplitToken(const std::string& token, int64_t& id, std::string& secret)
{
    const size_t dot = token.find('.');
    // At most 18 digits keep the number below 10^18, so the sum below cannot overflow int64_t.
    if (dot == std::string::npos || dot == 0 || dot > 18 || token.size() - dot - 1 != 64)
        return false;
    // From here on the outputs are written even if the result is false; use them only on true.
    id = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        id = id * 10 + (token[i] - '0');
    }
    secret = token.substr(dot + 1);
    for (char c : secret)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return id > 0;
}

bool SameDigest(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered without leaving early, so the time does not show where the strings
    // differ.
    unsigned char diff = 0;
    for (size_t i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
