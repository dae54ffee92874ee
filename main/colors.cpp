#include "main/colors.h"
#include "platform/files.h"
#include "platform/output.h"

#include <cstdio>
#include <cstring>
#include <memory>

std::array<std::array<uint8_t, 4>, 256> colors{};

namespace {

// Reads a decimal integer as "%d" would: white space, an optional sign, digits. False if
// there are no digits or the number does not fit 32 bits (such a line is not an entry).
bool ReadInt(const char*& p, long& out)
{
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    if (*p < '0' || *p > '9')
        return false;
    int64_t v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + (*p++ - '0');
        if (v > int64_t{INT32_MAX} + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return false;
    out = static_cast<long>(v);
    return true;
}

// "N:R,G,B" with white space allowed before each number; the rest of the line is ignored.
bool ParseEntry(const char* p, long& n, long& r, long& g, long& b)
{
    if (!ReadInt(p, n) || *p++ != ':')
        return false;
    if (!ReadInt(p, r) || *p++ != ',')
        return false;
    if (!ReadInt(p, g) || *p++ != ',')
        return false;
    return ReadInt(p, b);
}

}  // namespace

void readcolors(const char* fname)
{
    FilePtr fp = OpenDataFile(fname);
    if (!fp)
        return;
    char line[100];
    int previous = -1;  // no previous entry at the start of each file
    int entries = 0;
    while (fgets(line, sizeof line, fp.get())) {
        if (std::strlen(line) < 4)
            continue;
        const bool interpolate = line[0] == '>';
        long n, r, g, b;
        if (!ParseEntry(interpolate ? line + 1 : line, n, r, g, b) || n < 0 || n > 255)
            continue;  // a line that is not a whole entry changes nothing
        // Each '>' entry may fill 254 others: a table of 256 needs nothing like this many.
        if (++entries > MAX_COLOR_ENTRIES) {
            ConsolePrintf("%.200s: more than %d entries, the rest ignored\n", fname, MAX_COLOR_ENTRIES);
            return;
        }
        auto& entry = colors[n];
        entry[1] = static_cast<uint8_t>(r);
        entry[2] = static_cast<uint8_t>(g);
        entry[3] = static_cast<uint8_t>(b);
        if (interpolate && previous >= 0 && previous < n - 1) {
            const int p = previous;
            for (int i = p + 1; i < n; ++i)
                for (int k = 1; k <= 3; ++k) {
                    const int32_t from = colors[p][k], to = colors[n][k];
                    colors[i][k] = static_cast<uint8_t>(from + ((to - from) * (i - p)) / (n - p));
                }
        }
        previous = static_cast<int>(n);
    }
}
