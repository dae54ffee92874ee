// Course packs come from anyone. Besides not crashing, a pack a reader takes must hold
// only what install may write: a record the course list reads back as written, and the
// course's own files, each a plain file name of the game directory. Both readers run:
// libzip's (kalven-tool) and the page's own; where both take a pack, it is the same pack.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "main/levels.h"
#include "pack/zip_read.h"
#include "tools/pack.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "accepted pack: %s\n", what);
    std::abort();
}

// Whether the reader took the pack; aborts on a pack it should not have taken.
bool Taken(bool read, const CoursePack& pack, const std::string& problem)
{
    if (!read) {
        if (problem.empty())
            Fail("refused without a message");
        return false;
    }
    if (!IsPlainFileName(pack.name.c_str()) || pack.name.size() > 18)
        Fail("course name the game refuses");
    if (pack.title.size() > 48 || pack.seed.size() > 18)
        Fail("record line longer than the course list takes");
    if (pack.files.size() < 2 || pack.files.size() > 3)
        Fail("not the course's two or three files");
    for (const ZipEntry& f : pack.files) {
        if (f.name != pack.name + ".TRN" && f.name != pack.name + ".COL" && f.name != pack.name + ".OBJ")
            Fail("a file that is none of the course's");
        if (f.data.size() > MAX_PACK_ENTRY_BYTES)
            Fail("a file above the size limit");
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string archive(reinterpret_cast<const char*>(data), size);
    CoursePack byLibzip, byPage;
    std::string problem, pageProblem;
    const bool libzip = Taken(ReadPack(archive, byLibzip, problem), byLibzip, problem);
    const bool page = Taken(ReadPackWith(ReadZipArchive, archive, byPage, pageProblem), byPage, pageProblem);
    if (libzip && page) {
        if (byLibzip.name != byPage.name || byLibzip.title != byPage.title || byLibzip.seed != byPage.seed ||
            byLibzip.files.size() != byPage.files.size())
            Fail("the two readers found different packs");
        for (size_t i = 0; i < byPage.files.size(); ++i)
            if (byLibzip.files[i].name != byPage.files[i].name || byLibzip.files[i].data != byPage.files[i].data)
                Fail("the two readers unpacked different files");
    }
    return 0;
}
