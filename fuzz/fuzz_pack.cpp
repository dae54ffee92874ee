// Course packs come from anyone. Besides not crashing, a pack the reader takes must hold
// only what install may write: a record the course list reads back as written, and the
// course's own files, each a plain file name of the game directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "main/levels.h"
#include "tools/pack.h"

namespace {

void Fail(const char* what)
{
    std::fprintf(stderr, "accepted pack: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CoursePack pack;
    std::string problem;
    if (!ReadPack(std::string(reinterpret_cast<const char*>(data), size), pack, problem)) {
        if (problem.empty())
            Fail("refused without a message");
        return 0;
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
    return 0;
}
