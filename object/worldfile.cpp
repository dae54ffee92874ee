#include "object/worldfile.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "object/world.h"
#include "platform/files.h"
#include "platform/output.h"
#include "platform/replace_file.h"

std::array<char, 200> line{};

const std::array<CEntity, 2> aEntityTable{{
    {"BREP", ReadCBRep},
    {"OBJECT", ReadObject},
}};

const char* readFileName = "";
int32_t readLineNumber = 0;
int32_t readRefusals = 0;

namespace {

bool midLine = false;  // the last line returned was cut at 199 characters

bool IsBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text after prefix when s starts with it, else null.
const char* AfterPrefix(const char* s, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return std::strncmp(s, prefix, n) == 0 ? s + n : nullptr;
}

// One %d: blanks, a sign, digits. Clamped to 32 bits. False (p unmoved) without digits.
bool ScanOneInt(const char*& p, int32_t& v)
{
    const char* q = p;
    while (IsBlank(*q))
        ++q;
    bool negative = false;
    if (*q == '+' || *q == '-')
        negative = *q++ == '-';
    if (!IsDigit(*q))
        return false;
    int64_t m = 0;
    for (; IsDigit(*q); ++q)
        if (m <= INT32_MAX)  // stays above every 32-bit value once it passed them
            m = m * 10 + (*q - '0');
    m = negative ? -m : m;
    v = static_cast<int32_t>(m < INT32_MIN ? INT32_MIN : m > INT32_MAX ? INT32_MAX : m);
    p = q;
    return true;
}

// One %f: blanks, a sign, digits with an optional point, an optional exponent.
// False (p unmoved) without a digit.
bool ScanOneFloat(const char*& p, float& v)
{
    const char* q = p;
    while (IsBlank(*q))
        ++q;
    const char* start = q;
    if (*q == '+' || *q == '-')
        ++q;
    int digits = 0;
    for (; IsDigit(*q); ++q)
        ++digits;
    if (*q == '.')
        for (++q; IsDigit(*q); ++q)
            ++digits;
    if (digits == 0)
        return false;
    if (*q == 'e' || *q == 'E') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e))
                ++e;
            q = e;
        }
    }
    // Only the checked text goes to strtof, which would also take "inf" or hex forms.
    std::array<char, 200> number{};
    const size_t len = static_cast<size_t>(q - start);
    std::memcpy(number.data(), start, len);
    v = std::strtof(number.data(), nullptr);
    p = q;
    return true;
}

}  // namespace

int ScanInts(const char* s, const char* prefix, std::span<int32_t> out)
{
    const char* p = AfterPrefix(s, prefix);
    if (!p)
        return 0;
    int set = 0;
    for (int32_t& v : out) {
        if (set > 0 && *p++ != ',')
            break;
        if (!ScanOneInt(p, v))
            break;
        ++set;
    }
    return set;
}

int ScanFloats(const char* s, std::span<float> out)
{
    const char* p = s;
    int set = 0;
    for (float& v : out) {
        if (set > 0 && *p++ != ',')
            break;
        if (!ScanOneFloat(p, v))
            break;
        ++set;
    }
    return set;
}

NameScan ScanName(const char* s, const char* prefix, std::array<char, 100>& name)
{
    const char* p = AfterPrefix(s, prefix);
    if (!p)
        return NameScan::NotSet;
    while (IsBlank(*p))
        ++p;
    size_t len = 0;
    while (p[len] && !IsBlank(p[len]))
        ++len;
    if (len == 0)
        return NameScan::NotSet;
    if (len > name.size() - 1)
        return NameScan::TooLong;
    std::memcpy(name.data(), p, len);
    name[len] = '\0';
    return NameScan::Set;
}

bool CountRefusal()
{
    // A file of nothing but bad lines would otherwise print for minutes.
    if (++readRefusals <= MAX_REFUSAL_LINES)
        return true;
    if (readRefusals == MAX_REFUSAL_LINES + 1)
        ConsolePrintf("%s: more problems, not shown\n", readFileName);
    return false;
}

void RefuseAt(int32_t lineNo, const char* fmt, ...)
{
    char text[256];
    if (!CountRefusal())
        return;
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    ConsolePrintf("%s:%d: %s\n", readFileName, lineNo, text);
}

void StartReading(const char* fnam)
{
    readFileName = fnam;
    readLineNumber = 0;
    readRefusals = 0;
    midLine = false;
}

char* ReadLine(FILE* fp)
{
    const size_t room = line.size() - 1;
    for (;;) {
        size_t n = 0;
        bool ended = false;  // this piece reached the line feed
        while (n < room) {
            const int c = getc(fp);
            if (c == EOF)
                break;
            if (c == '\n') {
                ended = true;
                break;
            }
            line[n++] = static_cast<char>(c);
        }
        if (n == room) {  // a line feed right behind a full piece still ends its line
            const int c = getc(fp);
            if (c == '\n')
                ended = true;
            else if (c != EOF)
                ungetc(c, fp);
        }
        if (n == 0 && !ended)
            return nullptr;  // end of the file (or a read error)
        if (!midLine)
            ++readLineNumber;
        midLine = !ended && n == room;
        if (ended && n > 0 && line[n - 1] == '\r')
            --n;
        line[n] = '\0';
        if (line[0] != '\0' && line[0] != '%')
            return line.data();
    }
}

ReadResult ReadVector(FILE* fp, CVector& v)
{
    const char* l = ReadLine(fp);
    if (!l)
        return ReadResult::End;
    std::array<float, 3> c{v.X, v.Y, v.Z};  // fields the line does not give stay
    ScanFloats(l, c);
    if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) {
        RefuseAt(readLineNumber, "coordinate beyond the float range");
        return ReadResult::Dropped;
    }
    v.Assign(c[0], c[1], c[2]);
    return ReadResult::Ok;
}

void SaveVector(FILE* fp, const CVector& v)
{
    fprintf(fp, "%f,%f,%f\n", static_cast<double>(v.X), static_cast<double>(v.Y),
            static_cast<double>(v.Z));
}

WorldRead ReadWholeFile(const char* fnam)
{
    FilePtr fp = OpenDataFile(fnam);
    if (!fp)
        return WorldRead::Missing;
    StartReading(fnam);
    for (;;) {
        const char* l = ReadLine(fp.get());
        if (!l && readLineNumber == 0 && ferror(fp.get()))
            return WorldRead::Missing;  // opened but unreadable, like a directory
        if (!l)
            return WorldRead::UnexpectedEnd;
        if (std::strcmp(l, "EOF") == 0)
            break;
        for (const CEntity& e : aEntityTable) {
            if (std::strcmp(l, e.m_sEntity) == 0) {
                if (e.m_pReadFn(fp.get()) == ReadResult::End)
                    return WorldRead::UnexpectedEnd;
                break;
            }
        }
    }
    return readRefusals ? WorldRead::Refused : WorldRead::Ok;
}

void ReadWholeFileOrExit(const char* fnam)
{
    if (ReadWholeFile(fnam) == WorldRead::UnexpectedEnd)
        FatalExit(1, "Unexpected end of file!\n");
}

bool SaveWholeFile(const char* fnam, std::string* error)
{
    CReplaceFile out(fnam);
    if (!out.Ok()) {
        if (error)
            *error = out.Error();
        return false;
    }
    for (const CObject* o = pGameWorld; o; o = o->m_pLink) {
        if (o->m_bIsPlayer || !o->brep)
            continue;  // players are flown, not placed; a shapeless object has no name
        fputs("OBJECT\n", out.File());
        o->Save(out.File());
    }
    fputs("EOF\n", out.File());
    if (out.Commit())
        return true;
    if (error)
        *error = out.Error();
    return false;
}
