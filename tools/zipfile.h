// Zip archives through libzip, whole in memory: the course packs of pack and install.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string data;
};

// Called by pack: an archive of the entries, in order, each deflated. False with a
// message in `problem` when libzip fails.
bool WriteZip(const std::vector<ZipEntry>& entries, std::string& archive, std::string& problem);

// The most a reader takes from an archive: entries, and bytes of each entry unpacked.
struct ZipLimits {
    size_t entries;
    uint64_t entryBytes;
};

// Called by the pack reader: every entry of the archive, checked before a byte of it is
// unpacked: a plain file name (no directory part, no "..", no link, no directory entry,
// no control character), not encrypted, not given twice, within the limits; then each
// unpacked whole and checked against its checksum. False with a message in `problem`
// for a damaged, truncated or hostile archive.
bool ReadZip(const std::string& archive, const ZipLimits& limits, std::vector<ZipEntry>& entries,
             std::string& problem);
