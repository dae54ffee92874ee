// Zip archives through libzip, whole in memory: the course packs of pack and install.
#pragma once

#include <string>
#include <vector>

#include "pack/zip_check.h"

// Called by pack: an archive of the entries, in order, each deflated. False with a
// message in `problem` when libzip fails.
bool WriteZip(const std::vector<ZipEntry>& entries, std::string& archive, std::string& problem);

// Called by the pack reader: every entry of the archive, checked before a byte of it is
// unpacked (CheckZipEntries); then each unpacked whole and checked against its checksum.
// False with a message in `problem` for a damaged, truncated or hostile archive.
bool ReadZip(const std::string& archive, const ZipLimits& limits, std::vector<ZipEntry>& entries,
             std::string& problem);
