/*
 * Converts between a CoursePack and the bytes of its zip archive, with problems reported as text.
 */
#include "tools/pack.h"

bool WritePack(const CoursePack& pack, std::string& archive, std::string& problem)
{
    // A record that fails the check stops the work before anything is put in `archive`.
    if (!CheckRecord(pack.name, pack.title, pack.seed, problem))
        return false;
    std::string manifest = std::string(PACK_FORMAT) + "\ncourse " + pack.name + "\n";
    for (const ZipEntry& f : pack.files)
        manifest += "file " + f.name + "\n";
    // Manifest and record lead the archive, then the files in the manifest's order.
    std::vector<ZipEntry> entries{{PACK_MANIFEST, manifest},
                                  {PACK_RECORD, pack.name + "\n" + pack.title + "\n" + pack.seed + "\n"}};
    entries.insert(entries.end(), pack.files.begin(), pack.files.end());
    return WriteZip(entries, archive, problem);
}

bool ReadPack(const std::string& archive, CoursePack& pack, std::string& problem)
{
    return ReadPackWith(ReadZip, archive, pack, problem);
}
