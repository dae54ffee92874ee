// A zip archive read whole from memory without libzip (the page has none): entries
// stored or deflated, every offset and size checked against the archive's bounds, the
// entries checked by CheckZipEntries before any is unpacked, each then checked against
// its checksum. Enough for the course packs "kalven-tool pack" writes.
#pragma once

#include <string>
#include <vector>

#include "pack/zip_check.h"

// Called by the page's pack import: every entry of the archive. False with a message in
// `problem` for a damaged, truncated or hostile archive, or one this reader does not read
// (spanning several files, ZIP64, a compression other than deflate); an archive it cannot
// open is told of in libzip's words, as kalven-tool tells of it.
bool ReadZipArchive(const std::string& archive, const ZipLimits& limits, std::vector<ZipEntry>& entries,
                    std::string& problem);
