/*
 * Writes a session's platform events as text lines and reads such lines back into one list per
 * kind of event. CRecorder::Open puts the format line first, then each event method sends one line
 * through Line. CRecording::Load takes the letter of a line, looks up its number ranges with
 * FieldsOf, checks them with ParseFields and appends to the matching list. A new kind of event
 * therefore needs a writer, an entry in FieldsOf and a case in Load.
 */
#include "platform/recording.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/output_target.h"
#include "vga/vga.h"

namespace {

constexpr const char* FORMAT_NAME = "kalven-recording";
constexpr const char* FORMAT_VERSION = "1";

// One number of a line: decimal, 0x hexadecimal, or negative decimal.
bool ParseNumber(std::istringstream& in, int64_t lo, int64_t hi, int64_t& v)
{
    std::string word;
    if (!(in >> word))
        return false;
    // strtoll reports overflow through errno and leaves it alone on success, so it is cleared
    // first. The test of *end refuses a word with a tail, such as "12x".
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(word.c_str(), &end, 0);
    if (errno != 0 || end == word.c_str() || *end != '\0' || n < lo || n > hi)
        return false;
    v = n;
    return true;
}

using Range = std::pair<int64_t, int64_t>;
constexpr int64_t U32 = 0xFFFFFFFFll;

// The numbers each kind of line carries, with their ranges; null for an unknown kind.
const std::vector<Range>* FieldsOf(const std::string& kind)
{
    // Frame and call numbers start at 1, so a 0 there is refused. P alone allows -1, the answer
    // for no key.
    static const std::vector<Range> T = {{0, U32}}, K = {{1, U32}, {0, 255}}, H = {{1, U32}, {0, U32}},
                                    SC = {{0, 255}}, P = {{-1, 255}},
                                    J = {{0, 1}, {0, 65535}, {0, 65535}, {0, 1}}, Q = {{1, U32}};
    if (kind.size() != 1)
        return nullptr;
    switch (kind[0]) {
    case 'T': return &T;
    case 'K': return &K;
    case 'H': return &H;
    case 'S': case 'C': return &SC;
    case 'P': return &P;
    case 'J': return &J;
    case 'Q': return &Q;
    default: return nullptr;
    }
}

// Reads exactly the numbers `ranges` asks for; false if their count or a range is wrong.
bool ParseFields(std::istringstream& in, const std::vector<Range>& ranges, std::vector<int64_t>& v)
{
    v.assign(ranges.size(), 0);
    for (size_t i = 0; i < ranges.size(); ++i)
        if (!ParseNumber(in, ranges[i].first, ranges[i].second, v[i]))
            return false;
    // One more word after the last number makes the line wrong: "T 5 6" fails although 5 is in
    // range.
    std::string rest;
    return !(in >> rest);
}

}  // namespace

bool CRecording::Load(const std::string& path, std::string& error)
{
    *this = CRecording{};
    std::ifstream file(path);
    if (!file) {
        error = path + ": cannot read";
        return false;
    }
    std::string line;
    int lineNo = 0;
    bool sawFormat = false;
    std::vector<int64_t> v;
    while (std::getline(file, line)) {
        ++lineNo;
        // Without a '#', find gives npos, and erase would throw for a position past the end; min
        // turns it into the line's size, which erases nothing.
        line.erase(std::min(line.find('#'), line.size()));
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind))
            continue;
        const auto fail = [&](const std::string& what) {
            error = path + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        // Blank and comment lines are skipped before this test, so they may stand ahead of the
        // format line.
        if (!sawFormat) {
            std::string version, rest;
            if (kind != FORMAT_NAME || !(in >> version) || version != FORMAT_VERSION || (in >> rest))
                return fail(std::string("not a recording (the first line must be \"") + FORMAT_NAME + " " +
                            FORMAT_VERSION + "\")");
            sawFormat = true;
            continue;
        }
        const std::vector<Range>* fields = FieldsOf(kind);
        if (!fields)
            return fail("unknown event \"" + kind + "\"");
        if (!ParseFields(in, *fields, v))
            return fail("wrong numbers in a " + kind + " line");
        // The casts below lose nothing, since ParseFields has already held each number to its
        // field's range.
        const auto u32 = [](int64_t n) { return static_cast<uint32_t>(n); };
        switch (kind[0]) {
        case 'T': stamps.push_back(u32(v[0])); break;
        case 'K': keyBytes.push_back({u32(v[0]), static_cast<uint8_t>(v[1])}); break;
        case 'H': frameHashes.push_back({u32(v[0]), u32(v[1])}); break;
        case 'S': scanCodes.push_back(static_cast<int>(v[0])); break;
        case 'C': chars.push_back(static_cast<int>(v[0])); break;
        case 'P': polls.push_back(static_cast<int>(v[0])); break;
        case 'J':
            joystick.push_back({v[0] != 0, static_cast<uint16_t>(v[1]), static_cast<uint16_t>(v[2]), v[3] != 0});
            break;
        case 'Q': quitCalls.push_back(u32(v[0])); break;
        }
    }
    if (!sawFormat) {
        error = path + ": empty, not a recording";
        return false;
    }
    return true;
}

bool CRecorder::Open(const std::string& path, std::string& error)
{
    // Written as the session goes (flushed every frame): a device or a FIFO with a reader
    // is written into, anything else that is no regular file is refused, never replaced.
    std::string target = path;
    int fd = -1;
    switch (OpenOutputTarget(target, fd, error)) {
    case OutputTarget::Refused:
        return false;
    case OutputTarget::Stream:
        // Once fdopen succeeds the stream owns fd and closes it; on failure fd is still open and
        // must be closed here.
        m_fp.reset(fdopen(fd, "w"));
        if (!m_fp)
            close(fd);
        break;
    case OutputTarget::File:
        m_fp.reset(fopen(target.c_str(), "w"));
        break;
    }
    if (!m_fp) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    Line("%s %s\n", FORMAT_NAME, FORMAT_VERSION);
    return true;
}

void CRecorder::Line(const char* fmt, ...)
{
    if (!m_fp)
        return;
    va_list ap;
    va_start(ap, fmt);
    vfprintf(m_fp.get(), fmt, ap);
    va_end(ap);
}

void CRecorder::Stamp(uint32_t stamp) { Line("T %u\n", stamp); }
// The 0x prefix lets ParseNumber recognise the base: frame 12 with byte 28 becomes "K 12 0x1c" and
// loads as 12 and 28.
void CRecorder::KeyByte(uint32_t frame, uint8_t byte) { Line("K %u 0x%02x\n", frame, byte); }
void CRecorder::FrameHash(uint32_t frame, uint32_t hash) { Line("H %u 0x%08x\n", frame, hash); }
void CRecorder::ScanCode(int code) { Line("S %d\n", code); }
void CRecorder::Char(int ch) { Line("C %d\n", ch); }
void CRecorder::Poll(int code) { Line("P %d\n", code); }
void CRecorder::Quit(uint32_t call) { Line("Q %u\n", call); }

void CRecorder::Joystick(bool ok, uint16_t x, uint16_t y, bool button)
{
    Line("J %d %u %u %d\n", ok ? 1 : 0, x, y, button ? 1 : 0);
}

// The stream's error flag stays set, so a write that failed earlier is still reported after a
// later flush succeeds. With no file open the result is true.
bool CRecorder::Flush()
{
    return !m_fp || (fflush(m_fp.get()) == 0 && !ferror(m_fp.get()));
}

bool CRecorder::Close(std::string& error)
{
    if (!m_fp)
        return true;
    // The flush comes first so that buffered lines which cannot be written are noticed, and errno
    // is saved before fclose can change it.
    bool ok = fflush(m_fp.get()) == 0 && !ferror(m_fp.get());
    int err = errno;
    // release() gives up ownership, so the pointer's deleter does not close the stream again, and
    // later calls find no open file. An fclose error counts only if nothing failed before it.
    if (fclose(m_fp.release()) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok)
        error = std::strerror(err ? err : EIO);
    return ok;
}

uint32_t PageHash(int page)
{
    // Kept between calls: a recording hashes every frame, at any detail.
    static std::vector<uint8_t> pixels;
    // Sized anew on each call because the page's dimensions may change with the detail;
    // ReadPageLinear needs room for width times height bytes.
    pixels.resize(static_cast<size_t>(PageWidth()) * PageHeight());
    ReadPageLinear(page, pixels.data());
    uint32_t h = 2166136261u;
    for (const uint8_t b : pixels) {
        // The order matters: exclusive or first, then multiply, wrapping at 32 bits. Swapping the
        // two would give other hashes and no longer match existing recordings.
        h ^= b;
        h *= 16777619u;
    }
    return h;
}
