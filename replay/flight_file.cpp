/*
 * Turns a flight recording into a file and back. The file is a text header of one fact per line,
 * closed by a "data" line, with packed binary readings right after that line's newline. Writing
 * encodes the readings into one byte stream, packs it, and puts the sizes and a check value in the
 * data line. Reading goes the other way and refuses the file at the first thing that does not fit.
 * The stream holds clock readings, then key bytes, then joystick runs, with no counts of its own:
 * the header's counts tell where each part ends, so encoder, header and reader must change
 * together.
 */
#include "replay/flight_file.h"

#include <algorithm>

#include <cerrno>
#include <cctype>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "replay/flight_packing.h"
#include "platform/files.h"
#include "platform/replace_file.h"

namespace {

constexpr const char* FORMAT_NAME = "kalven-flight";
constexpr int FORMAT_VERSION = 1;
// 64 MB, a bound on the whole file and on the packed size the data line may state. The messages
// print it shifted back down by 20, so it should stay a whole number of megabytes.
constexpr size_t MAX_FILE_BYTES = 64u << 20;
constexpr size_t MAX_HEADER_LINES = 100000;
// A clock step of 0 to 254 is stored as one byte. This value in that byte announces a full 32-bit
// step instead, so a step of 255 itself must take the long form.
constexpr uint8_t LONG_DELTA = 0xFF;

// Indexed by CSlotControl::Kind: the header writes the name at a kind's index, and Read casts the
// matching index back to a kind. The order must therefore follow the enum, and Read's loop over
// four names must follow the length.
const char* const CONTROL_NAMES[] = {"nobody", "keyboard1", "keyboard2", "joystick"};

// --- The payload's byte streams ---------------------------------------------------------

void PutU16(std::vector<uint8_t>& out, uint32_t v)
{
    // Low byte first whatever the machine's own order, so 0x1234 becomes 34 12. Bits above the
    // sixteenth are dropped by the casts.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// The low half goes first, so 0x12345678 becomes 78 56 34 12.
void PutU32(std::vector<uint8_t>& out, uint32_t v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// Seven bits to a byte, lowest first, the top bit saying that another byte follows. 300 becomes AC
// 02: its low seven bits, 0x2C, with the top bit set, then 300 >> 7 = 2. Values below 128 take one
// byte, a full 32-bit value takes five.
void PutVarint(std::vector<uint8_t>& out, uint32_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
}

// Reads the payload front to back; every read fails (and stays failed) past its end.
struct Cursor {
    // A reference, so the payload must outlive the cursor.
    const std::vector<uint8_t>& data;
    size_t pos = 0;
    bool ok = true;

    // Past the end it gives 0 and clears ok, which no later read sets again. A decoder can
    // therefore run on for a while and look at ok once afterwards.
    uint32_t Byte()
    {
        if (pos >= data.size()) {
            ok = false;
            return 0;
        }
        return data[pos++];
    }
    uint32_t U16() { return Byte() | Byte() << 8; }
    uint32_t U32() { return U16() | U16() << 16; }
    uint32_t Varint()
    {
        uint32_t v = 0;
        // Shifts 0, 7, 14, 21 and 28: five bytes at most. A fifth byte that still announces
        // another one fails the read, so damaged data cannot make the loop run on.
        for (int shift = 0; shift < 35; shift += 7) {
            const uint32_t b = Byte();
            v |= (b & 0x7F) << shift;
            if (!(b & 0x80))
                return v;
        }
        ok = false;
        return 0;
    }
};

// Writes the three parts in the order Read decodes them. Small differences and runs keep the
// stream short and repetitive before PackBytes gets it.
std::vector<uint8_t> EncodePayload(const CFlightRecording& r)
{
    std::vector<uint8_t> out;
    // Sized for the usual case of one byte per clock reading; the vector grows by itself if more
    // is needed.
    out.reserve(r.stamps.size() + 64);
    // Clock readings: the first whole, then each one's distance from the one before.
    for (size_t i = 0; i < r.stamps.size(); ++i) {
        if (i == 0) {
            PutU32(out, r.stamps[0]);
            continue;
        }
        // Unsigned, so a clock that wraps round still gives the true distance: from 0xFFFFFFF0 to
        // 0x10 is 0x20. Read adds the steps up with the same wrap.
        const uint32_t delta = r.stamps[i] - r.stamps[i - 1];
        if (delta < LONG_DELTA) {
            out.push_back(static_cast<uint8_t>(delta));
        } else {
            out.push_back(LONG_DELTA);
            PutU32(out, delta);
        }
    }
    uint32_t frame = 0;
    for (const auto& k : r.keyBytes) {
        // The frames since the previous key byte, 0 for a second byte in the same frame. The key
        // bytes must be in frame order: a step backwards would wrap to a huge number, which Read
        // refuses.
        PutVarint(out, k.frame - frame);
        out.push_back(k.byte);
        frame = k.frame;
    }
    // Joystick readings in runs of equal ones.
    for (size_t i = 0; i < r.joystick.size();) {
        const auto& j = r.joystick[i];
        size_t n = 1;
        while (i + n < r.joystick.size()) {
            const auto& k = r.joystick[i + n];
            if (k.ok != j.ok || k.x != j.x || k.y != j.y || k.button != j.button)
                break;
            ++n;
        }
        // A run is its length, a flags byte (1 for ok, 2 for the button), then x and y. Forty
        // equal readings take the same six bytes as a single one.
        PutVarint(out, static_cast<uint32_t>(n));
        out.push_back(static_cast<uint8_t>((j.ok ? 1 : 0) | (j.button ? 2 : 0)));
        PutU16(out, j.x);
        PutU16(out, j.y);
        i += n;
    }
    return out;
}

// FNV-1a of the unpacked data: a damaged recording is never flown.
uint32_t DataCheck(const std::vector<uint8_t>& data)
{
    uint32_t h = 2166136261u;
    for (const uint8_t b : data) {
        h ^= b;
        h *= 16777619u;
    }
    return h;
}

// --- The header's lines ------------------------------------------------------------------

bool ParseU64(const std::string& w, uint64_t hi, uint64_t& v)
{
    // strtoull would accept a sign and turn "-1" into a huge number, so signs are refused before
    // it is called.
    if (w.empty() || w[0] == '-' || w[0] == '+' || w[0] == ' ')
        return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 takes both the decimal counts and the 0x hashes of the header. A leading zero means
    // octal: "010" is 8. The value must fill the whole word and not exceed hi; otherwise v is left
    // as it was.
    const unsigned long long n = std::strtoull(w.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || n > hi)
        return false;
    v = n;
    return true;
}

// For the joystick's zero positions: decimal only, and within 0 to 65535, the range of a 16-bit
// reading. v is set only on success.
bool ParseLong(const std::string& w, long& v)
{
    errno = 0;
    char* end = nullptr;
    const long n = std::strtol(w.c_str(), &end, 10);
    if (w.empty() || errno != 0 || *end != '\0' || n < 0 || n > 65535)
        return false;
    v = n;
    return true;
}

// strtof also understands "inf" and "nan"; the finite test keeps them out of the times and
// joystick ranges. An empty word needs its own test, as strtof reports no error for it.
bool ParseFloat(const std::string& w, float& v)
{
    errno = 0;
    char* end = nullptr;
    const float f = std::strtof(w.c_str(), &end);
    if (w.empty() || errno != 0 || *end != '\0' || !std::isfinite(f))
        return false;
    v = f;
    return true;
}

// A name a recording may ask the game to open: a plain file of the game directory.
bool PlainName(const std::string& s, size_t maxLen)
{
    // Refusing a leading dot shuts out ".." and refusing slashes shuts out paths. Blanks are
    // refused below as well, since the header is split into words at them.
    if (s.empty() || s.size() > maxLen || s[0] == '.')
        return false;
    for (const char c : s)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) <= ' ' || c == 127)
            return false;
    return true;
}

// Everything before the data line, which Write adds once the payload's sizes are known. Apart from
// the first line and the data line, Read takes the lines in whatever order they come, as long as
// the check lines' frames grow.
std::string Header(const CFlightRecording& r)
{
    // Plain string appends (no string streams: they would bring all of iostreams into
    // the browser build); every number here is an integer, written as to_string does.
    std::string h;
    // Roomy enough for a file line with the longest name Read accepts: 64 characters, a 20-digit
    // size and an 18-character hash make 110 with the rest of the line.
    char buf[160];
    h += std::string(FORMAT_NAME) + ' ' + std::to_string(FORMAT_VERSION) + '\n';
    h += "course " + r.course + ' ' + std::to_string(r.seed) + '\n';
    for (const auto& f : r.files) {
        snprintf(buf, sizeof buf, "file %s %" PRIu64 " 0x%016" PRIx64 "\n", f.name.c_str(), f.size, f.hash);
        h += buf;
    }
    for (int slot = 0; slot < 2; ++slot) {
        const CSlotControl& c = r.controls[slot];
        // Slots count from 0 in memory and from 1 in the file, here and in the entry and finish
        // lines.
        h += "player " + std::to_string(slot + 1) + ' ' + CONTROL_NAMES[c.kind];
        if (c.kind == CSlotControl::JOYSTICK) {
            if (c.calibrated) {
                // Nine significant digits are enough for a float to come back exactly as it was,
                // so a replay starts from the same calibration.
                snprintf(buf, sizeof buf, " %ld %ld %.9g %.9g %.9g %.9g", c.zeroX, c.zeroY,
                         static_cast<double>(c.posRangeX), static_cast<double>(c.negRangeX),
                         static_cast<double>(c.posRangeY), static_cast<double>(c.negRangeY));
                h += buf;
            } else {
                h += " uncalibrated";
            }
        }
        h += '\n';
    }
    // A negative slot means no entry, and then the line is left out.
    if (r.entrySlot >= 0)
        h += "entry " + std::to_string(r.entrySlot + 1) + '\n';
    for (const auto& c : r.checks) {
        if (c.hasPage)
            snprintf(buf, sizeof buf, "check %u 0x%08x 0x%08x\n", c.frame, c.page, c.state);
        else
            snprintf(buf, sizeof buf, "check %u - 0x%08x\n", c.frame, c.state);
        h += buf;
    }
    for (const auto& f : r.finishes) {
        snprintf(buf, sizeof buf, "finish %d %.9g\n", f.slot + 1, static_cast<double>(f.time));
        h += buf;
    }
    h += "frames " + std::to_string(r.frames) + '\n';
    h += "stamps " + std::to_string(r.stamps.size()) + '\n';
    h += "keys " + std::to_string(r.keyBytes.size()) + '\n';
    h += "joystick " + std::to_string(r.joystick.size()) + '\n';
    h += "pages " + std::to_string(r.detail) + ' ' + std::to_string(r.viewDistance) + '\n';
    return h;
}

}  // namespace

// FNV-1a in 64 bits over the file's contents, the size counted along the way. size and hash are
// set only on success; an empty file succeeds with size 0 and the starting value as its hash.
bool HashCourseFile(const char* name, uint64_t& size, uint64_t& hash)
{
    FilePtr fp = OpenDataFile(name);
    if (!fp)
        return false;
    uint64_t h = 14695981039346656037ull;
    uint64_t n = 0;
    unsigned char buf[8192];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, fp.get())) > 0) {
        for (size_t i = 0; i < got; ++i) {
            h ^= buf[i];
            h *= 1099511628211ull;
        }
        n += got;
    }
    // fread gives 0 both at the end and on an error; without this test, a file read halfway would
    // get a hash that looks valid.
    if (ferror(fp.get()))
        return false;
    size = n;
    hash = h;
    return true;
}

bool CFlightRecording::Write(const std::string& path, std::string* error) const
{
    const std::vector<uint8_t> data = EncodePayload(*this);
    const std::vector<uint8_t> packed = PackBytes(data);
    char line[80];
    // The packed size, the unpacked size, then the check of the unpacked bytes. Read needs the
    // first to know where the file must end and the second to unpack.
    snprintf(line, sizeof line, "data %zu %zu 0x%08x\n", packed.size(), data.size(), DataCheck(data));
    const std::string header = Header(*this) + line;
    CReplaceFile out(path);
    if (out.Ok()) {
        fwrite(header.data(), 1, header.size(), out.File());
        fwrite(packed.data(), 1, packed.size(), out.File());
        if (out.Commit())
            return true;
    }
    // error may be null when the caller does not want the reason.
    if (error)
        *error = out.Error().empty() ? "cannot write it" : out.Error();
    return false;
}

// Fills this recording from a file. On failure error says why, with the line number once parsing
// has begun, and the fields may be partly filled: the recording must then not be used.
bool CFlightRecording::Read(const std::string& path, std::string& error)
{
    *this = CFlightRecording{};
    FilePtr fp = OpenRegularFile(path.c_str());
    if (!fp) {
        switch (lastOpenFailure) {
        case OpenFailure::Missing:
            error = path + ": no such file";
            break;
        case OpenFailure::NotRegular:
            error = path + ": not a regular file";
            break;
        case OpenFailure::TooLarge:
            error = path + ": larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB, not a recording";
            break;
        default:
            error = path + ": cannot read";
            break;
        }
        return false;
    }
    std::vector<uint8_t> bytes;
    unsigned char buf[65536];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, fp.get())) > 0) {
        bytes.insert(bytes.end(), buf, buf + got);
        // Tested after every block, so no more than one 64 KB buffer beyond the limit is ever
        // held.
        if (bytes.size() > MAX_FILE_BYTES) {
            error = path + ": larger than " + std::to_string(MAX_FILE_BYTES >> 20) + " MB, not a recording";
            return false;
        }
    }

    size_t pos = 0;
    int lineNo = 0;
    uint64_t nStamps = 0, nKeys = 0, nJoystick = 0, dataSize = 0, unpackedSize = 0, dataCheck = 0;
    bool haveFrames = false, haveStamps = false, haveKeys = false, haveJoystick = false, haveCourse = false;
    std::array<bool, 2> havePlayer{};
    std::string lastWord;
    // Returns false so that a caller can report and leave in one statement. Problems found after
    // the header carry the number of its data line.
    const auto fail = [&](const std::string& what) {
        error = path + ":" + std::to_string(lineNo) + ": " + what;
        return false;
    };
    for (;;) {
        // Without a newline this is bytes.size(), which the tests below take as the end of the
        // file.
        const size_t nl = std::find(bytes.begin() + static_cast<long>(pos), bytes.end(), '\n') - bytes.begin();
        ++lineNo;
        // The right first line has 15 characters. A file with no newline in its first 41 bytes is
        // turned away here, before its contents could be quoted in a message.
        if (lineNo == 1 && (nl >= bytes.size() || nl > 40))
            return fail(bytes.empty() ? "empty, not a recording" : "not a recording");
        if (nl >= bytes.size())
            return fail("truncated: the header ends without its data line");
        if (nl - pos > 200 || lineNo > static_cast<int>(MAX_HEADER_LINES))
            return fail("line too long");
        const std::string line(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(nl));
        pos = nl + 1;
        std::vector<std::string> w;  // the line's words, split at blanks as a stream reads them
        for (size_t a = 0; a < line.size();) {
            if (std::isspace(static_cast<unsigned char>(line[a]))) {
                ++a;
                continue;
            }
            size_t b = a;
            while (b < line.size() && !std::isspace(static_cast<unsigned char>(line[b])))
                ++b;
            w.push_back(line.substr(a, b - a));
            a = b;
        }
        if (lineNo == 1) {
            // The other recording of the game, written by --record: named, so nobody
            // takes one for the other.
            if (!w.empty() && w[0] == "kalven-recording")
                return fail("a session recording (kalven --record), which only the tests play back; "
                            "this needs a flight recording (\"" + std::string(FORMAT_NAME) + "\"), such as the "
                            "hall of fame keeps in replays/");
            if (w.size() != 2 || w[0] != FORMAT_NAME)
                return fail(std::string("not a recording (the first line must be \"") + FORMAT_NAME + " " +
                            std::to_string(FORMAT_VERSION) + "\")");
            if (w[1] != std::to_string(FORMAT_VERSION))
                return fail("recording format version " + w[1] + ", this game reads version " +
                            std::to_string(FORMAT_VERSION));
            continue;
        }
        if (w.empty())
            return fail("empty line in the header");
        const std::string& k = w[0];
        // Fresh zeros for every line: a check line with "-" for its page stores b as 0.
        uint64_t a = 0, b = 0, c = 0;
        if (k == "course" && w.size() == 3) {
            if (haveCourse || !PlainName(w[1], 19) || !ParseU64(w[2], UINT32_MAX, a))
                return fail("bad course line");
            course = w[1];
            seed = static_cast<uint32_t>(a);
            haveCourse = true;
        } else if (k == "file" && w.size() == 4) {
            if (!PlainName(w[1], 64) || !ParseU64(w[2], UINT64_MAX, a) || !ParseU64(w[3], UINT64_MAX, b) ||
                files.size() >= 16)
                return fail("bad file line");
            files.push_back({w[1], a, b});
        } else if (k == "player" && w.size() >= 3) {
            // The test for 0 must come before a - 1 is used as an index into the two slots.
            if (!ParseU64(w[1], 2, a) || a < 1 || havePlayer[a - 1])
                return fail("bad player line");
            CSlotControl& ctl = controls[a - 1];
            havePlayer[a - 1] = true;
            int kind = -1;
            for (int i = 0; i < 4; ++i)
                if (w[2] == CONTROL_NAMES[i])
                    kind = i;
            if (kind < 0)
                return fail("unknown control \"" + w[2] + "\"");
            ctl.kind = static_cast<CSlotControl::Kind>(kind);
            const bool joystick = kind == CSlotControl::JOYSTICK;
            // An uncalibrated joystick has 4 words; a calibrated one has 9: the first three, two
            // zero positions and four ranges.
            if (joystick && w.size() == 4 && w[3] == "uncalibrated") {
                ctl.calibrated = false;
            } else if (joystick && w.size() == 9) {
                ctl.calibrated = ParseLong(w[3], ctl.zeroX) && ParseLong(w[4], ctl.zeroY) &&
                                 ParseFloat(w[5], ctl.posRangeX) && ParseFloat(w[6], ctl.negRangeX) &&
                                 ParseFloat(w[7], ctl.posRangeY) && ParseFloat(w[8], ctl.negRangeY);
                if (!ctl.calibrated)
                    return fail("bad joystick calibration");
            } else if (w.size() != 3) {
                return fail("bad player line");
            }
        } else if (k == "entry" && w.size() == 2) {
            if (!ParseU64(w[1], 2, a) || a < 1)
                return fail("bad entry line");
            entrySlot = static_cast<int>(a) - 1;
        } else if (k == "pages" && w.size() == 3) {
            if (!ParseU64(w[1], 64, a) || a < 1 || !ParseU64(w[2], 100000, b))
                return fail("bad pages line");
            detail = static_cast<int>(a);
            viewDistance = static_cast<int>(b);
        } else if (k == "check" && w.size() == 4) {
            const bool hasPage = w[2] != "-";
            // Frames must strictly grow, so a repeated frame is refused too. The bound here is
            // only the general limit, because the frames line may not have been read yet.
            if (!ParseU64(w[1], MAX_RECORDED_FRAMES, a) || a < 1 || (hasPage && !ParseU64(w[2], UINT32_MAX, b)) ||
                !ParseU64(w[3], UINT32_MAX, c) || (!checks.empty() && a <= checks.back().frame))
                return fail("bad check line (frames must grow)");
            checks.push_back(
                {static_cast<uint32_t>(a), static_cast<uint32_t>(b), static_cast<uint32_t>(c), hasPage});
        } else if (k == "finish" && w.size() == 3) {
            float t = 0;
            if (!ParseU64(w[1], 2, a) || a < 1 || !ParseFloat(w[2], t) || finishes.size() >= 2)
                return fail("bad finish line");
            finishes.push_back({static_cast<int>(a) - 1, t});
        } else if (k == "frames" && w.size() == 2 && !haveFrames) {
            // A second frames, stamps, keys or joystick line never gets into its branch, as the
            // condition asks that none was seen; it ends as a malformed line.
            if (!ParseU64(w[1], MAX_RECORDED_FRAMES, a) || a < 1)
                return fail("bad frame count (1 to " + std::to_string(MAX_RECORDED_FRAMES) + ")");
            frames = static_cast<uint32_t>(a);
            haveFrames = true;
        } else if (k == "stamps" && w.size() == 2 && !haveStamps) {
            if (!ParseU64(w[1], MAX_RECORDED_STAMPS, nStamps))
                return fail("bad clock reading count (at most " + std::to_string(MAX_RECORDED_STAMPS) + ")");
            haveStamps = true;
        } else if (k == "keys" && w.size() == 2 && !haveKeys) {
            if (!ParseU64(w[1], MAX_RECORDED_KEYS, nKeys))
                return fail("bad key byte count (at most " + std::to_string(MAX_RECORDED_KEYS) + ")");
            haveKeys = true;
        } else if (k == "joystick" && w.size() == 2 && !haveJoystick) {
            if (!ParseU64(w[1], MAX_RECORDED_STAMPS, nJoystick))
                return fail("bad joystick reading count");
            haveJoystick = true;
        } else if (k == "data" && w.size() == 4) {
            if (!ParseU64(w[1], MAX_FILE_BYTES, dataSize) || !ParseU64(w[2], UINT32_MAX, unpackedSize) ||
                !ParseU64(w[3], UINT32_MAX, dataCheck))
                return fail("bad data line");
            // pos already stands behind this line's newline, at the first packed byte.
            break;
        } else {
            return fail("unknown or malformed line \"" + line.substr(0, 40) + "\"");
        }
    }

    // Player, entry, pages, check and finish lines may be missing; their fields then keep the
    // defaults set at the start.
    if (!haveCourse || !haveFrames || !haveStamps || !haveKeys || !haveJoystick)
        return fail("the header lacks its course, frames, stamps, keys or joystick line");
    for (const char* ext : {".TRN", ".COL", ".OBJ", ""}) {
        const std::string want = *ext ? course + ext : "OBJECTS";
        bool found = false;
        for (const auto& f : files)
            found = found || f.name == want;
        if (!found)
            return fail("the header names no hash of " + want);
    }
    // Possible only now that the whole header is read: the writer puts the frames line after the
    // check lines.
    for (const auto& c : checks)
        if (c.frame > frames)
            return fail("a check line names frame " + std::to_string(c.frame) + " of " + std::to_string(frames));
    if (bytes.size() - pos != dataSize)
        return fail(bytes.size() - pos < dataSize ? "truncated: " + std::to_string(bytes.size() - pos) + " of " +
                                                        std::to_string(dataSize) + " data bytes"
                                                  : "bytes after the data");

    // Each reading takes at most its longest encoding.
    const uint64_t limit = nStamps * 5 + nKeys * 6 + nJoystick * 10;
    // A clock reading takes up to 5 bytes (marker and four), a key byte 6 (a five-byte step and
    // itself), a joystick run 10 (five-byte length, flags, x and y). 100 clock readings and 10 key
    // bytes allow 560. The test precedes the unpacking, so a false size is refused before
    // UnpackBytes gets it.
    if (unpackedSize > limit)
        return fail("the data line announces more bytes than the readings it counts can take");
    std::vector<uint8_t> payload;
    // The check is computed only when the unpacking succeeded.
    if (!UnpackBytes(bytes.data() + pos, dataSize, unpackedSize, payload) || DataCheck(payload) != dataCheck)
        return fail("the data is damaged (its check does not match)");
    Cursor cur{payload};
    stamps.resize(nStamps);
    // Stops when the payload runs out; the readings not reached stay 0 and the test of cur.ok
    // further down refuses the file.
    for (uint64_t i = 0; i < nStamps && cur.ok; ++i) {
        if (i == 0) {
            stamps[0] = cur.U32();
            continue;
        }
        uint32_t delta = cur.Byte();
        if (delta == LONG_DELTA)
            delta = cur.U32();
        stamps[i] = stamps[i - 1] + delta;
    }
    uint32_t frame = 0;
    keyBytes.resize(nKeys);
    for (auto& kb : keyBytes) {
        const uint32_t step = cur.Varint();
        // frame never exceeds frames, so the subtraction cannot wrap, while frame + step could.
        // With 100 frames and the last key at 90, a step of 10 is taken and 11 refused.
        if (step > frames - frame)
            return fail("data: a key byte after the flight's last frame");
        frame += step;
        kb = {frame, static_cast<uint8_t>(cur.Byte())};
    }
    joystick.reserve(nJoystick);
    while (cur.ok && joystick.size() < nJoystick) {
        const uint32_t n = cur.Varint();
        const uint32_t flags = cur.Byte();
        const uint16_t x = static_cast<uint16_t>(cur.U16()), y = static_cast<uint16_t>(cur.U16());
        // A run must add something and stay within the announced count: with 8 of 10 readings in
        // place, a run of 3 is refused. A payload already used up gives a length of 0 and is
        // reported here as well.
        if (n == 0 || n > nJoystick - joystick.size() || flags > 3)
            return fail("data: a bad joystick run");
        joystick.insert(joystick.end(), n, JoystickReading{(flags & 1) != 0, x, y, (flags & 2) != 0});
    }
    if (!cur.ok)
        return fail("data: ends before the readings the header counts");
    if (cur.pos != payload.size())
        return fail("data: more than the readings the header counts");
    return true;
}

// The middle value of the clock steps between successive frames, which a few long pauses hardly
// move. It is 0 when there is no step to measure: nobody flying, fewer than two frames or too few
// clock readings.
uint32_t CFlightRecording::MedianClockStep() const
{
    size_t gliders = 0;
    for (const CSlotControl& c : controls)
        gliders += c.kind != CSlotControl::NOBODY;
    if (gliders == 0 || frames < 2)
        return 0;
    // Frame F's last reading is the n-th of its moves, after the n of the gliders' making.
    // The steps are counted, not sorted: nearly all are a few hundred ticks, and a minute
    // of uncapped flight has over half a million of them. The rare large ones are kept
    // aside and searched only when the middle falls among them.
    constexpr uint32_t COUNTED = 4096;
    std::vector<uint32_t> counts(COUNTED), large;
    size_t n = 0;
    for (size_t f = 1; f < frames; ++f, ++n) {
        // With two gliders, readings 0 and 1 are their making, 2 and 3 frame 1, 4 and 5 frame 2.
        // For f = 1 this gives 5, and the step is reading 5 minus reading 3. A recording short of
        // readings ends the loop early, and n counts only the steps taken.
        const size_t last = gliders * (f + 1) + gliders - 1;
        if (last >= stamps.size())
            break;
        const uint32_t step = stamps[last] - stamps[last - gliders];
        if (step < COUNTED)
            ++counts[step];
        else
            large.push_back(step);
    }
    if (n == 0)
        return 0;
    // For an even number this is the upper of the two middle steps. Steps 300, 300, 310 and 5000
    // give below = 2; the two at 300 bring it to 0, and 310 is returned.
    size_t below = n / 2;  // the steps before the middle one, in order
    for (uint32_t step = 0; step < COUNTED; ++step) {
        if (below < counts[step])
            return step;
        below -= counts[step];
    }
    // below has lost all the counted steps by now, so it is the middle one's place among the large
    // steps. It is within the vector, as n / 2 is less than n.
    std::nth_element(large.begin(), large.begin() + static_cast<long>(below), large.end());
    return large[below];
}
