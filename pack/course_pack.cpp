/*
 * Turns a zip archive into a CoursePack, refusing it at the first check that fails. ReadPackWith
 * lets the given reader list the entries, then reads the manifest and the record, which must agree
 * on the course's name. From that name it derives the file names allowed, and it matches them
 * against the manifest and the manifest against the archive. The order matters: the record's name
 * is used to build file names and messages only after CheckRecord has passed it.
 */
#include "pack/course_pack.h"

#include <algorithm>

#include "main/levels.h"
#include "main/seed.h"
#include "pack/textfile.h"

namespace {

bool Printable(const std::string& s)
{
    return std::none_of(s.begin(), s.end(), [](char ch) {
        // Without the cast, bytes from 128 up would be negative where char is signed and be
        // refused as control characters; as it is, UTF-8 titles pass.
        const unsigned char c = static_cast<unsigned char>(ch);
        return c < 32 || c == 127;
    });
}

const ZipEntry* Find(const std::vector<ZipEntry>& entries, const std::string& name)
{
    for (const ZipEntry& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

// The manifest's lines: the format, the course, the files.
bool ReadManifest(const std::string& text, std::string& course, std::vector<std::string>& files,
                  std::string& problem)
{
    std::vector<std::string> lines;
    if (!SplitTextLines(PACK_MANIFEST, text, 8, 100, lines, problem))
        return false;
    if (lines.empty() || lines[0] != PACK_FORMAT) {
        problem =
            std::string("the manifest does not begin \"") + PACK_FORMAT + "\": no course pack of this version";
        return false;
    }
    if (lines.size() < 2 || lines[1].rfind("course ", 0) != 0) {
        problem = "the manifest's second line is not \"course NAME\"";
        return false;
    }
    course = lines[1].substr(7);  // compared with the record's name, which is checked
    for (size_t i = 2; i < lines.size(); ++i) {
        if (lines[i].rfind("file ", 0) != 0) {
            problem = "manifest line " + std::to_string(i + 1) + " is not \"file NAME\"";
            return false;
        }
        files.push_back(lines[i].substr(5));
    }
    return true;
}

}  // namespace

// The lengths are in bytes, so a title with multi-byte characters reaches 48 sooner than its
// letters suggest.
bool CheckRecord(const std::string& name, const std::string& title, const std::string& seed, std::string& problem)
{
    if (name.size() > 18 || !IsPlainFileName(name.c_str())) {
        problem = "course file name '" + Shown(name) +
                  "' is refused: the game takes a plain file name of at most 18 characters";
        return false;
    }
    if (title.size() > 48 || !Printable(title)) {
        problem = "the title of " + Shown(name) + " is no line of at most 48 printable characters";
        return false;
    }
    if (seed.size() > 18 || !LooksLikeSeed(seed)) {
        problem = "the seed of " + Shown(name) + " is no decimal number of at most 18 characters";
        return false;
    }
    return true;
}

bool ReadPackWith(ZipReader read, const std::string& archive, CoursePack& pack, std::string& problem)
{
    // Emptied first, then filled as the checks go on: after false it may hold part of a pack and
    // must not be used.
    pack = CoursePack{};
    // Tested before the reader is called, so an archive that is too large is never unpacked.
    if (archive.size() > MAX_PACK_BYTES) {
        problem = "the archive is larger than " + std::to_string(MAX_PACK_BYTES) + " bytes: no course pack";
        return false;
    }
    std::vector<ZipEntry> entries;
    if (!read(archive, {8, MAX_PACK_ENTRY_BYTES}, entries, problem))
        return false;
    const ZipEntry* manifest = Find(entries, PACK_MANIFEST);
    const ZipEntry* record = Find(entries, PACK_RECORD);
    // When both are missing, the message names the manifest.
    if (!manifest || !record) {
        problem =
            std::string("the archive has no ") + (manifest ? PACK_RECORD : PACK_MANIFEST) + ": no course pack";
        return false;
    }
    std::string course;
    std::vector<std::string> files;
    if (!ReadManifest(manifest->data, course, files, problem))
        return false;

    std::vector<std::string> lines;
    if (!SplitTextLines(PACK_RECORD, record->data, 3, 100, lines, problem))
        return false;
    if (lines.size() != 3) {
        problem = "the record holds " + std::to_string(lines.size()) + " lines, not 3 (file name, title, seed)";
        return false;
    }
    pack.name = lines[0];
    pack.title = lines[1];
    pack.seed = lines[2];
    if (!CheckRecord(pack.name, pack.title, pack.seed, problem))
        return false;
    if (course != pack.name) {
        problem = "the manifest names course '" + Shown(course) + "', the record '" + pack.name + "'";
        return false;
    }

    // Exactly the course's files, each named once in the manifest.
    const std::string trn = pack.name + ".TRN", col = pack.name + ".COL", obj = pack.name + ".OBJ";
    // With only three names allowed and none twice, at most three files get past this loop. The
    // comparison is exact, so a lower-case ".trn" is refused.
    for (const std::string& f : files) {
        if (f != trn && f != col && f != obj) {
            problem =
                "the manifest names '" + Shown(f) + "', which is none of " + trn + ", " + col + " and " + obj;
            return false;
        }
        if (std::count(files.begin(), files.end(), f) > 1) {
            problem = "the manifest names " + f + " twice";
            return false;
        }
    }
    // The .COL file is left out because a course may do without one.
    for (const std::string& needed : {trn, obj}) {
        if (std::find(files.begin(), files.end(), needed) == files.end()) {
            problem = "the manifest does not name " + needed + ": a course needs it";
            return false;
        }
    }
    // This loop refuses entries the manifest does not name, the next one names without an entry.
    // If the manifest names A.TRN and A.OBJ, an added A.COL fails here and an absent A.OBJ fails
    // there.
    for (const ZipEntry& e : entries) {
        if (e.name == PACK_MANIFEST || e.name == PACK_RECORD)
            continue;
        if (std::find(files.begin(), files.end(), e.name) == files.end()) {
            problem = "entry '" + Shown(e.name) + "' is not named in the manifest";
            return false;
        }
        if (e.data.find('\0') != std::string::npos) {
            problem = e.name + " holds a NUL byte: no course file";
            return false;
        }
    }
    for (const std::string& f : files) {
        const ZipEntry* e = Find(entries, f);
        if (!e) {
            problem = "the manifest names " + f + ", the archive lacks it";
            return false;
        }
        // The files end up in the manifest's order, whatever their order in the archive.
        pack.files.push_back(*e);
    }
    return true;
}
