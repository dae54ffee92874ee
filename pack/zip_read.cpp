/*
 * Unpacks a zip archive held in memory in two passes. The first finds the end record, walks the
 * central directory and collects a Central for each entry, with its offsets and packed size
 * already proven to lie inside the archive. The second copies or inflates the bytes and compares
 * size and CRC. The count, duplicate-name and entry checks run between the passes, so an entry
 * they refuse stops the archive before any unpacking. Unpack relies on the earlier bounds and does
 * not test offsets again.
 */
#include "pack/zip_read.h"

#include <array>
#include <cstdint>
#include <set>

#include "pack/inflate.h"

namespace {

constexpr uint32_t LOCAL_SIGNATURE = 0x04034B50;
constexpr uint32_t CENTRAL_SIGNATURE = 0x02014B50;
constexpr uint32_t END_SIGNATURE = 0x06054B50;
constexpr size_t LOCAL_SIZE = 30, CENTRAL_SIZE = 46, END_SIZE = 22;
constexpr uint16_t FLAG_ENCRYPTED = 1, FLAG_STRONG_ENCRYPTION = 1 << 6;
constexpr uint16_t METHOD_STORED = 0, METHOD_DEFLATED = 8, METHOD_AES = 99;
constexpr uint8_t MADE_ON_UNIX = 3;

// CRC-32 as zip uses it, one table lookup per byte, low bit first. The register starts with all
// bits set and is inverted at the end, so empty data gives 0.
uint32_t Crc32(const std::string& data)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight shift steps work out the table entry of one byte value; n = 1 ends at
            // 0x77073096.
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : data)
        c = table[(c ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Little-endian fields of the archive; every read is inside it (checked by the caller).
class CBytes {
public:
    // Keeps a reference, not a copy, so the archive string must outlive this object.
    explicit CBytes(const std::string& s) : m_s(s) {}
    uint16_t U16(size_t at) const { return static_cast<uint16_t>(Byte(at) | Byte(at + 1) << 8); }
    uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }
    std::string Text(size_t at, size_t n) const { return m_s.substr(at, n); }
    const uint8_t* At(size_t at) const { return reinterpret_cast<const uint8_t*>(m_s.data()) + at; }

private:
    // Through uint8_t first: where char is signed, a byte of 0x80 or more would otherwise widen to
    // a negative number and spill ones into the higher bytes of U16 and U32.
    uint32_t Byte(size_t at) const { return static_cast<uint8_t>(m_s[at]); }
    const std::string& m_s;
};

struct Central {
    ZipEntryInfo info;
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t packedSize = 0;
    size_t data = 0;  // where its bytes begin
};

// In libzip's words, as kalven-tool reports an archive it cannot open.
constexpr const char* NOT_A_ZIP = "Not a zip archive";
bool Unreadable(const std::string& why, std::string& problem)
{
    problem = "not a readable zip archive (" + why + ")";
    return false;
}

// The end record: the last one whose comment reaches exactly to the archive's end.
bool FindEnd(const CBytes& bytes, size_t size, size_t& end)
{
    if (size < END_SIZE)
        return false;
    // The comment's length is a 16-bit field, so the record cannot begin earlier than this; short
    // archives are searched down to 0.
    const size_t lowest = size - END_SIZE > 0xFFFF ? size - END_SIZE - 0xFFFF : 0;
    for (size_t at = size - END_SIZE;; --at) {
        // With 100 bytes and no comment the first try, at 78, fits: 78 + 22 + 0 = 100. Signature
        // bytes that merely occur inside a comment fail unless the length after them matches too.
        if (bytes.U32(at) == END_SIGNATURE && at + END_SIZE + bytes.U16(at + 20) == size) {
            end = at;
            return true;
        }
        if (at == lowest)
            return false;
    }
}

// Every entry of the central directory, each with its local header and its bytes inside
// the archive, before the directory. An empty file is an archive without entries.
bool ReadDirectory(const CBytes& bytes, size_t size, std::vector<Central>& entries, std::string& problem)
{
    size_t end = 0;
    if (size == 0)
        return true;
    if (!FindEnd(bytes, size, end))
        return Unreadable(NOT_A_ZIP, problem);
    const uint16_t disk = bytes.U16(end + 4), directoryDisk = bytes.U16(end + 6);
    const uint16_t onDisk = bytes.U16(end + 8), count = bytes.U16(end + 10);
    const uint32_t directorySize = bytes.U32(end + 12), offset = bytes.U32(end + 16);
    // ZIP64 puts these all-ones values in place of numbers too big for their fields, so they must
    // not be used as a count or an offset.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || offset == 0xFFFFFFFF)
        return Unreadable("a ZIP64 archive, which is not read here", problem);
    if (disk != 0 || directoryDisk != 0 || onDisk != count)
        return Unreadable("Multi-disk zip archives not supported", problem);
    // The offset is compared first so that end - offset cannot wrap below 0.
    if (offset > end || directorySize > end - offset)
        return Unreadable(NOT_A_ZIP, problem);  // the directory outside the archive
    size_t at = offset;
    const size_t stop = offset + directorySize;
    for (uint16_t i = 0; i < count; ++i) {
        if (at > stop || stop - at < CENTRAL_SIZE || bytes.U32(at) != CENTRAL_SIGNATURE)
            return Unreadable(NOT_A_ZIP, problem);
        const size_t nameLength = bytes.U16(at + 28), extraLength = bytes.U16(at + 30),
                     commentLength = bytes.U16(at + 32);
        // Three variable parts follow the fixed 46 bytes: a 5-byte name with no extra field or
        // comment makes a record of 51.
        const size_t length = CENTRAL_SIZE + nameLength + extraLength + commentLength;
        if (stop - at < length)
            return Unreadable(NOT_A_ZIP, problem);
        Central c;
        const uint16_t flags = bytes.U16(at + 8);
        c.method = bytes.U16(at + 10);
        c.crc = bytes.U32(at + 16);
        c.packedSize = bytes.U32(at + 20);
        c.info.size = bytes.U32(at + 24);
        const uint32_t local = bytes.U32(at + 42);
        c.info.name = bytes.Text(at + CENTRAL_SIZE, nameLength);
        c.info.encrypted = (flags & (FLAG_ENCRYPTED | FLAG_STRONG_ENCRYPTION)) != 0 || c.method == METHOD_AES;
        // The high byte of this field names the system. For Unix the upper half of the external
        // attributes is the file mode, so a symbolic link's 0120777 becomes 0120000 under the
        // mask.
        if (bytes.U16(at + 4) >> 8 == MADE_ON_UNIX)
            c.info.unixType = (bytes.U32(at + 38) >> 16) & 0170000;
        if (c.packedSize == 0xFFFFFFFF || c.info.size == 0xFFFFFFFF || local == 0xFFFFFFFF)
            return Unreadable("a ZIP64 archive, which is not read here", problem);
        // Its local header, and its bytes after it, before the directory.
        if (local > offset || offset - local < LOCAL_SIZE || bytes.U32(local) != LOCAL_SIGNATURE)
            return Unreadable(NOT_A_ZIP, problem);
        // The lengths come from the local header because its extra field may differ in length from
        // the directory's. The sum can run past offset, so that is tested before the subtraction.
        c.data = local + LOCAL_SIZE + bytes.U16(local + 26) + bytes.U16(local + 28);
        if (c.data > offset || c.packedSize > offset - c.data)
            return Unreadable(NOT_A_ZIP, problem);
        entries.push_back(std::move(c));
        at += length;
    }
    return true;
}

// The entry's bytes, unpacked whole to the size the directory gives.
bool Unpack(const CBytes& bytes, const Central& c, ZipEntry& e, std::string& problem)
{
    const size_t data = c.data;
    if (c.method == METHOD_STORED) {
        if (c.packedSize != c.info.size) {
            problem = DamagedEntry(e.name, "stored with a size other than its own");
            return false;
        }
        e.data = bytes.Text(data, c.packedSize);
    } else if (c.method == METHOD_DEFLATED) {
        // One byte more than the size given may come out: an entry that holds more is refused.
        const InflateResult r = Inflate(bytes.At(data), c.packedSize, c.info.size + 1, e.data);
        // Output that ends short of the given size is refused here too, even when the result is
        // Done.
        if (r != InflateResult::Done || e.data.size() != c.info.size) {
            problem = DamagedEntry(
                e.name, r == InflateResult::Damaged ? "bad deflated data" : "a size other than its own");
            return false;
        }
    } else {
        problem = "entry '" + e.name + "' is compressed with method " + std::to_string(c.method) +
                  ", which is not read here (only stored and deflated)";
        return false;
    }
    if (Crc32(e.data) != c.crc) {
        problem = DamagedEntry(e.name, "CRC error");
        return false;
    }
    return true;
}

}  // namespace

bool ReadZipArchive(const std::string& archive, const ZipLimits& limits, std::vector<ZipEntry>& entries,
                    std::string& problem)
{
    entries.clear();
    const CBytes bytes(archive);
    std::vector<Central> directory;
    if (!ReadDirectory(bytes, archive.size(), directory, problem) ||
        !CheckZipCount(static_cast<int64_t>(directory.size()), limits, problem))
        return false;
    // As libzip reports a name given twice, before the other checks.
    std::set<std::string> names;
    for (const Central& c : directory) {
        if (!names.insert(c.info.name).second) {
            problem = "an entry is in the archive twice";
            return false;
        }
    }
    std::vector<ZipEntryInfo> infos;
    for (const Central& c : directory)
        infos.push_back(c.info);
    // Must come before the unpacking loop, since Unpack takes info.size as its output bound.
    if (!CheckZipEntries(infos, limits, problem))
        return false;
    for (const Central& c : directory) {
        ZipEntry e{c.info.name, ""};
        if (!Unpack(bytes, c, e, problem)) {
            entries.clear();  // nothing of a refused archive
            return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}
