// Course packs: one course's files and its record of the course list in a zip archive,
// with a small manifest. Written by "kalven-tool pack"; read by "kalven-tool install" and
// by the page's import, through the same checks whichever zip reader lists the entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pack/zip_check.h"

// The manifest, the pack's first entry:
//   kalven course pack 1
//   course NAME
//   file NAME.TRN        (one line for each course file in the pack)
constexpr const char* PACK_MANIFEST = "MANIFEST";
constexpr const char* PACK_FORMAT = "kalven course pack 1";
constexpr const char* PACK_RECORD = "levels";  // the record, three lines as in the course list
// Far above any course the editor makes: the largest archive read, and its largest entry.
constexpr uint64_t MAX_PACK_BYTES = 16 << 20;
constexpr uint64_t MAX_PACK_ENTRY_BYTES = 8 << 20;

struct CoursePack {
    std::string name, title, seed;  // the course list's record, lines without their ends
    std::vector<ZipEntry> files;    // NAME.TRN, NAME.OBJ and, when the course has one, NAME.COL
};

// Called by pack and by the pack readers: a record the game's course list reads back as
// it was written: the file name a plain file name (as the game checks it) of at most 18
// characters, the title at most 48 printable ones, the seed a decimal number of at most
// 18. False with a message in `problem` otherwise.
bool CheckRecord(const std::string& name, const std::string& title, const std::string& seed, std::string& problem);

// A zip reader: libzip's ReadZip in the tool, ReadZipArchive in the page.
using ZipReader = bool (*)(const std::string& archive, const ZipLimits& limits, std::vector<ZipEntry>& entries,
                           std::string& problem);

// Called by install, the page's import and the pack readers' fuzz targets: the pack in
// the archive, every entry checked: the archive's size, its entries as `read` lists them
// (CheckZipEntries), its manifest, its record, and exactly the files the manifest names
// (NAME.TRN and NAME.OBJ, NAME.COL if named), each text without NUL bytes. False with a
// message in `problem` otherwise.
bool ReadPackWith(ZipReader read, const std::string& archive, CoursePack& pack, std::string& problem);
