// The page's zip reader and its inflate: archives of every shape it must read, and
// damaged or hostile ones it must refuse with a message (never reading past the archive).
// The same archives through libzip are compared in tests/tools/pack_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pack/inflate.h"
#include "pack/zip_read.h"

namespace {

// Raw deflate streams written by zlib (level 9): fixed codes, dynamic codes, a stored block.
const std::string FIXED("\xcb\x48\xcd\xc9\xc9\x57\xc8\x40\x27\x01", 10);  // "hello hello hello hello"
// The length is passed because the stream holds a zero byte, at which a plain literal would end.
const std::string STORED("\x01\x03\x00\xfc\xff\x61\x62\x63", 8);          // "abc"
// The tests compare what this unpacks to with GatesText() byte for byte, so a change to that text
// needs this stream and its length of 203 made anew.
const std::string DYNAMIC(                                                // GatesText()
    "\xed\x92\xcb\x0d\x03\x21\x0c\x44\xef\xa9\x22\x25\x04\x58\xc0\x94\x93\x43\xb4\x0d\xa4\x7f\x45\x11"
    "\xef\x45\x02\x29\x1d\xec\xc9\xf2\x77\xc6\xf6\x9c\xcf\xf7\xeb\xfe\xb8\x9d\x5f\x93\xa6\x39\xa6\x19"
    "\x04\xdb\xb4\xb9\x4e\x5b\xf0\x0f\xf2\x8d\xf2\xa0\xbb\x50\x4e\xf8\xe8\xd3\xf6\x4c\x9c\x2a\xaa\x1b"
    "\xfe\x70\x3a\xed\x5d\x4a\xe4\x2b\xf1\x21\xba\x24\xe5\x6c\x9e\x78\xa5\x3f\x80\x61\x7c\x86\x4d\x10"
    "\xaf\x94\x67\x60\xc2\xa5\x5c\x86\xbe\x84\x1f\xc0\x37\x69\x30\xa7\xd0\x9f\xc4\x83\x0d\xac\x82\x31"
    "\x9d\xf1\x5d\xbf\x6c\x76\xab\xb3\xcf\x39\x6d\x45\x11\x55\x16\xb2\x92\x65\xda\xb6\x70\x2b\xb7\x74"
    "\x6b\xaf\xe0\x55\xbc\x92\x57\x8b\xf5\xa6\xde\xf8\x77\xf3\xb4\xfd\xa4\xad\x3f\xf3\x87\xfe\xd4\x1f"
    "\xfb\xf3\xb6\x69\x22\xaf\x8a\x51\x41\x2a\xaa\xac\x7a\x53\x7f\xea\xb1\x6c\x7a\x55\xbf\x63\x11\x37"
    "\xcd\x97\xf0\x2f\xe1\x5f\xc2\xff\x2f\xfc\x0f",
    203);

// Two hundred short lines whose numbers stay below 97: i = 10 gives 100 % 97, so "gate 3". The
// squares repeat after 97 lines, which gives the compressor long copies to find.
std::string GatesText()
{
    std::string t;
    for (int i = 0; i < 200; ++i)
        t += "gate " + std::to_string(i * i % 97) + "\n";
    return t;
}

InflateResult Unpacked(const std::string& in, size_t maxOut, std::string& out)
{
    // The cast only lets a string stand in for raw bytes; in.size() is the one bound the reader
    // gets, so a shortened string tests a shortened input.
    return Inflate(reinterpret_cast<const uint8_t*>(in.data()), in.size(), maxOut, out);
}

// Runs a table of streams through Inflate, then each shorter cut of the dynamic one. TooLong and
// Damaged are told apart: output that would pass maxOut is not the same answer as a stream that
// makes no sense.
TEST(Inflate, UnpacksEachKindOfBlockAndRefusesDamage)
{
    struct Case {
        const char* what;
        std::string in;
        // The exact output size is allowed and one byte less is not: "abc" passes with 3 and is
        // TooLong with 2.
        size_t maxOut;
        InflateResult result;
        std::string out;  // when Done
    };
    const std::string gates = GatesText();
    // A fixed block whose first code copies 3 bytes from 1 back, before the start.
    const std::string badDistance("\x03\x02\x00", 3);
    const Case cases[] = {
        {"fixed codes", FIXED, 100, InflateResult::Done, "hello hello hello hello"},
        {"dynamic codes", DYNAMIC, gates.size(), InflateResult::Done, gates},
        {"a stored block", STORED, 3, InflateResult::Done, "abc"},
        {"one byte over the bound", DYNAMIC, gates.size() - 1, InflateResult::TooLong, ""},
        {"a stored block over the bound", STORED, 2, InflateResult::TooLong, ""},
        {"cut short", DYNAMIC.substr(0, 100), gates.size(), InflateResult::Damaged, ""},
        {"nothing", "", 10, InflateResult::Damaged, ""},
        {"block type 3", "\x07", 10, InflateResult::Damaged, ""},
        {"a stored block's length not matching its complement", "\x01\x03\x00\xfc\xfe\x61\x62\x63", 10,
         InflateResult::Damaged, ""},
        {"a stored block longer than the input", "\x01\x05\x00\xfa\xff\x61", 10, InflateResult::Damaged, ""},
        {"a distance before the start", badDistance, 100, InflateResult::Damaged, ""},
        {"an incomplete code of the code lengths", std::string("\x05\xe0\xff\xff\xff\xff", 6), 100,
         InflateResult::Damaged, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string out;
        EXPECT_EQ(Unpacked(c.in, c.maxOut, out), c.result);
        // Checked after failures too: whatever a failed call leaves in the output must still keep
        // to the bound.
        EXPECT_LE(out.size(), c.maxOut);
        // The output of a failed call is left open here, so the text is compared only after Done.
        if (c.result == InflateResult::Done) {
            EXPECT_EQ(out, c.out);
        }
    }
    // Every cut of a stream ends in a result, never a read past it.
    for (size_t n = 0; n < DYNAMIC.size(); ++n) {
        std::string out;
        // Either failure will do, as long as a stream missing its tail is not taken for complete.
        // The whole stream is left out of the loop, since it does end in Done.
        EXPECT_NE(Unpacked(DYNAMIC.substr(0, n), gates.size(), out), InflateResult::Done) << n;
    }
}

// The CRC-32 that zip uses, worked out bit by bit with the reflected polynomial: it starts from
// all ones and is inverted at the end. "123456789" gives 0xCBF43926 and an empty string gives 0.
uint32_t Crc(const std::string& s)
{
    uint32_t c = 0xFFFFFFFFu;
    for (const char ch : s) {
        // Without the cast a char above 0x7F could be sign-extended and flip the upper 24 bits as
        // well.
        c ^= static_cast<uint8_t>(ch);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// One entry of an archive the test writes, every field its own to spoil.
struct Member {
    // The tests fill the first four fields by position (name, data, unpacked, method), so their
    // order must stay.
    std::string name;
    std::string data;      // as stored in the archive
    std::string unpacked;  // what it unpacks to
    // 0 is stored, 8 is deflated; nothing here compresses, so data must already be in the form the
    // method names.
    uint16_t method = 0;
    // Bit 0 marks an encrypted entry.
    uint16_t flags = 0;
    uint16_t madeBy = 20;  // version 2.0 on MS-DOS; (3 << 8) | 20 on Unix
    // With Unix in the high byte of madeBy, the upper 16 bits hold the file's mode, type included.
    uint32_t external = 0;
    uint32_t crcChange = 0;  // xor-ed into the checksum
};

// Uses the same bytes as stored and as unpacked, so both sizes and the checksum agree and method 0
// is true. Tests start from this and spoil one thing.
Member Stored(const std::string& name, const std::string& data)
{
    return {name, data, data};
}

// Appends the low 16 bits, low byte first as zip wants them: 0x0102 becomes 02 01. Higher bits are
// dropped.
void Put16(std::string& s, uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so 0x04034B50 comes out as 50 4B 03 04, the "PK" that opens a local header.
void Put32(std::string& s, uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// Writes each member's local header and data to the archive while collecting its directory entry
// aside, then appends the directory and the end record. Sizes and checksum are taken from the
// member as it stands, without a check that they fit together, which is how the tests get archives
// that contradict themselves.
std::string Archive(const std::vector<Member>& members)
{
    std::string out, central;
    for (const Member& m : members) {
        // Taken before the local header is written, as the directory entry must point at the
        // header's first byte.
        const uint32_t offset = static_cast<uint32_t>(out.size());
        // Zip sums the unpacked bytes, not the stored ones; a crcChange of 0 leaves the sum right.
        const uint32_t crc = Crc(m.unpacked) ^ m.crcChange;
        // The 26 bytes that a local header and a directory entry share, from the version needed to
        // the length of the extra field. One writer for both keeps the two copies equal, so a
        // spoiled field is spoiled in both places.
        const auto common = [&](std::string& s) {
            Put16(s, 20);
            Put16(s, m.flags);
            Put16(s, m.method);
            Put32(s, 0);  // time and date
            Put32(s, crc);
            Put32(s, static_cast<uint32_t>(m.data.size()));
            Put32(s, static_cast<uint32_t>(m.unpacked.size()));
            Put16(s, static_cast<uint32_t>(m.name.size()));
            // No extra field, so the data follows the name directly in the local part.
            Put16(s, 0);
        };
        Put32(out, 0x04034B50);
        common(out);
        out += m.name + m.data;
        Put32(central, 0x02014B50);
        Put16(central, m.madeBy);
        common(central);
        Put16(central, 0);  // comment
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        Put32(central, m.external);
        Put32(central, offset);
        central += m.name;
    }
    // The directory's offset, which the end record needs; it must be read before the directory is
    // appended.
    const uint32_t start = static_cast<uint32_t>(out.size());
    out += central;
    // The end record takes 22 bytes and nothing follows it, so tests reach its fields by counting
    // from the end: the disk number at 18, the directory's offset at 6, the comment's length at 2.
    // A change to its layout moves them all.
    Put32(out, 0x06054B50);
    // Two 16-bit fields at once: the number of this disk and of the disk where the directory
    // starts.
    Put32(out, 0);
    // The entry count goes in twice, for this disk and for the whole archive.
    Put16(out, static_cast<uint32_t>(members.size()));
    Put16(out, static_cast<uint32_t>(members.size()));
    Put32(out, static_cast<uint32_t>(central.size()));
    Put32(out, start);
    Put16(out, 0);
    return out;
}

// Eight entries and 1048576 unpacked bytes; the refusals below quote both numbers and go one past
// each, with 9 entries and 1048577 bytes.
constexpr ZipLimits LIMITS{8, 1 << 20};

TEST(ZipRead, ReadsStoredAndDeflatedEntriesInOrder)
{
    const std::string gates = GatesText();
    // The 8 is the method, deflate; the data is the ready-made stream and gates gives the size and
    // checksum it must unpack to.
    Member deflated{"GATES.OBJ", DYNAMIC, gates, 8};
    std::vector<ZipEntry> entries;
    std::string problem;
    ASSERT_TRUE(
        ReadZipArchive(Archive({Stored("MANIFEST", "kalven course pack 1\n"), deflated, Stored("EMPTY", "")}),
                       LIMITS, entries, problem))
        << problem;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "MANIFEST");
    EXPECT_EQ(entries[0].data, "kalven course pack 1\n");
    EXPECT_EQ(entries[1].name, "GATES.OBJ");
    EXPECT_EQ(entries[1].data, gates);
    EXPECT_EQ(entries[2].data, "");
    // An empty file is an archive without entries, as libzip has it.
    EXPECT_TRUE(ReadZipArchive("", LIMITS, entries, problem)) << problem;
    // The vector still held the three entries of the call before, so this also shows that a call
    // replaces its contents.
    EXPECT_TRUE(entries.empty());
    // A comment after the directory is read past.
    std::string commented = Archive({Stored("A", "x")});
    // The low byte of the comment's length, the last field of the end record. It must match the
    // three bytes appended next for the record to reach exactly to the end.
    commented[commented.size() - 2] = 3;
    commented += "abc";
    EXPECT_TRUE(ReadZipArchive(commented, LIMITS, entries, problem)) << problem;
}

// Each case builds one archive with a single thing wrong and names a part of the message expected,
// so that a refusal for another reason does not pass.
TEST(ZipRead, RefusesDamagedAndHostileArchivesWithAMessage)
{
    struct Case {
        const char* what;
        // Called inside the loop, so an archive is built only when its case runs.
        std::function<std::string()> make;
        const char* says;
    };
    // Puts the changed member behind a good MANIFEST. The result must still be empty, so a refusal
    // may not leave the good entry behind.
    const auto one = [](const std::function<void(Member&)>& change) {
        Member m = Stored("COURSE.OBJ", "EOF\n");
        change(m);
        return Archive({Stored("MANIFEST", "m\n"), m});
    };
    const std::string gates = GatesText();
    const Case cases[] = {
        {"no archive", [] { return std::string("PK no archive"); }, "not a readable zip archive"},
        {"a path outside", [&] { return one([](Member& m) { m.name = "../COURSE.OBJ"; }); },
         "entry '../COURSE.OBJ' is no plain file name"},
        {"a backslash path", [&] { return one([](Member& m) { m.name = "..\\COURSE.OBJ"; }); },
         "is no plain file name"},
        {"a control character", [&] { return one([](Member& m) { m.name = "A\x01"; }); },
         "entry 'A\\x01' is no plain file name"},
        {"a link made on Unix",
         [&] {
             return one([](Member& m) {
                 m.madeBy = (3 << 8) | 20;
                 // 0120000 is the link type in a Unix mode and 0777 its permissions; the shift
                 // moves them to the upper half, where the mode belongs.
                 m.external = 0120777u << 16;
             });
         },
         "entry 'COURSE.OBJ' is a link"},
        {"a directory made on Unix",
         [&] {
             return one([](Member& m) {
                 m.madeBy = (3 << 8) | 20;
                 // 0040000 is the directory type. The name has no trailing slash, so only the mode
                 // tells that this is no file.
                 m.external = 0040755u << 16;
             });
         },
         "entry 'COURSE.OBJ' is no regular file"},
        {"encrypted", [&] { return one([](Member& m) { m.flags = 1; }); }, "entry 'COURSE.OBJ' is encrypted"},
        {"an entry twice",
         [] {
             return Archive({Stored("A", "1"), Stored("A", "2")});
         },
         "an entry is in the archive twice"},
        {"too many entries",
         [] {
             std::vector<Member> many;
             // Names A to I, all different and empty, so that the count alone is at fault.
             for (int i = 0; i < 9; ++i)
                 many.push_back(Stored(std::string(1, static_cast<char>('A' + i)), ""));
             return Archive(many);
         },
         "the archive holds 9 entries, more than the 8"},
        {"a size above the limit",
         [&] { return one([](Member& m) { m.unpacked = std::string((1 << 20) + 1, 'x'); }); },
         "unpacks to 1048577 bytes, more than 1048576"},
        {"a checksum that does not match", [&] { return one([](Member& m) { m.crcChange = 1; }); },
         "entry 'COURSE.OBJ' is damaged or cut short (CRC error)"},
        {"stored with another size", [&] { return one([](Member& m) { m.unpacked = "EOF\n\n"; }); },
         "is damaged or cut short"},
        {"deflated to more than its size",
         [&] {
             return one([&](Member& m) {
                 m.method = 8;
                 m.data = DYNAMIC;
                 // The size and the checksum both fit the first 100 bytes, so a reader that
                 // stopped there would find nothing amiss; only the output still to come betrays
                 // the entry.
                 m.unpacked = gates.substr(0, 100);
             });
         },
         "entry 'COURSE.OBJ' is damaged or cut short"},
        {"deflated to less than its size",
         [&] {
             return one([&](Member& m) {
                 m.method = 8;
                 m.data = DYNAMIC;
                 // The header promises one byte more than the stream yields.
                 m.unpacked = gates + "x";
             });
         },
         "entry 'COURSE.OBJ' is damaged or cut short"},
        {"bad deflated data",
         [&] {
             return one([](Member& m) {
                 m.method = 8;
                 // The same single byte as "block type 3" in the Inflate test, here reported
                 // through the archive reader.
                 m.data.assign(1, static_cast<char>(7));
             });
         },
         "is damaged or cut short (bad deflated data)"},
        {"another compression", [&] { return one([](Member& m) { m.method = 12; }); },
         "compressed with method 12"},
        {"the directory outside the archive",
         [] {
             std::string z = Archive({Stored("A", "1")});
             // The archive is 101 bytes long: 32 for the local part, 47 for the directory, 22 for
             // the end record. Changing the low byte of the offset from 32 to 127 points past its
             // end.
             z[z.size() - 6] = static_cast<char>(0x7F);  // its offset
             return z;
         },
         "not a readable zip archive (Not a zip archive)"},
        {"a local header elsewhere",
         [] {
             std::string z = Archive({Stored("A", "1")});
             // Spoils the signature at offset 0, where the intact directory entry still points.
             z[0] = 'X';
             return z;
         },
         "not a readable zip archive (Not a zip archive)"},
        {"spanning files",
         [] {
             std::string z = Archive({Stored("A", "1")});
             z[z.size() - 18] = 1;  // the disk number
             return z;
         },
         "(Multi-disk zip archives not supported)"},
        {"ZIP64",
         [] {
             std::string z = Archive({Stored("A", "1")});
             // An offset of all ones is the mark that the real value stands in a ZIP64 record.
             z.replace(z.size() - 6, 4, "\xff\xff\xff\xff");
             return z;
         },
         "ZIP64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ZipEntry> entries;
        std::string problem;
        EXPECT_FALSE(ReadZipArchive(c.make(), LIMITS, entries, problem));
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_TRUE(entries.empty());
    }
    // Every cut of a good archive is refused, never read past.
    const std::string whole = Archive({Stored("MANIFEST", "m\n"), Member{"GATES", DYNAMIC, gates, 8}});
    // Starts at 1 because an empty archive is accepted. The end record comes last, so each cut
    // loses at least a part of it.
    for (size_t n = 1; n < whole.size(); ++n) {
        std::vector<ZipEntry> entries;
        std::string problem;
        EXPECT_FALSE(ReadZipArchive(whole.substr(0, n), LIMITS, entries, problem)) << n;
        EXPECT_FALSE(problem.empty()) << n;
    }
}

}  // namespace
