// fscanf("%d") reading without its undefined cases: huge numbers saturate.
#include "gen/trnreader.h"

namespace {

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

}  // namespace

bool CTrnReader::Read(int32_t& out)
{
    if (m_failed)
        return false;
    int c;
    do
        c = getc(m_fp);
    while (IsBlank(c));
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = getc(m_fp);
    }
    if (!IsDigit(c)) {
        m_failed = true;  // the first unreadable number ends all reading
        return false;
    }
    // The magnitude stops growing just past 2^31, so any run of digits is safe.
    constexpr int64_t LIMIT = int64_t{1} << 31;
    int64_t v = 0;
    for (; IsDigit(c); c = getc(m_fp))
        if (v <= LIMIT)
            v = v * 10 + (c - '0');
    if (c != EOF)
        ungetc(c, m_fp);
    if (negative)
        out = v >= LIMIT ? INT32_MIN : static_cast<int32_t>(-v);
    else
        out = v >= LIMIT ? INT32_MAX : static_cast<int32_t>(v);
    return true;
}
