// Number reading of the height-transformation files, as fscanf("%d") reads them.
#pragma once

#include <cstdint>
#include <cstdio>

class CTrnReader {
public:
    explicit CTrnReader(FILE* fp) : m_fp(fp) {}

    // Skips white space, then reads an optionally signed decimal number. Returns false at
    // the end of the file or at anything that is not a number; from then on every read
    // fails. Numbers beyond the 32-bit range saturate at INT32_MIN / INT32_MAX.
    bool Read(int32_t& out);

private:
    FILE* m_fp;
    bool m_failed = false;
};
