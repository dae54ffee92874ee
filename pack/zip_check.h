// The checks every zip archive from outside passes before a byte of it is unpacked, the
// same whichever reader lists its entries (libzip in kalven-tool, zip_read in the page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string data;
};

// The most a reader takes from an archive: entries, and bytes of each entry unpacked.
struct ZipLimits {
    size_t entries;
    uint64_t entryBytes;
};

// One entry as the archive's directory describes it.
struct ZipEntryInfo {
    std::string name;       // as stored, no encoding applied
    uint64_t size = 0;      // unpacked
    uint32_t unixType = 0;  // the file type bits (S_IFMT) of an entry made on Unix, else 0
    bool encrypted = false;
};

// Called by both readers: the number of entries the archive's directory gives (below 0
// when it gives none), within the limits. False with a message in `problem` otherwise.
bool CheckZipCount(int64_t count, const ZipLimits& limits, std::string& problem);

// Called by both readers with every entry: each a plain file name (no directory part, no
// "..", no control character), no link or directory, not encrypted, not given twice,
// within the limits, checked in order. False with a message in `problem` otherwise.
bool CheckZipEntries(const std::vector<ZipEntryInfo>& entries, const ZipLimits& limits, std::string& problem);

// The message of an entry whose bytes do not unpack whole to the size given (why: the
// reader's words).
std::string DamagedEntry(const std::string& name, const std::string& why);
