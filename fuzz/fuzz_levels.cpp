// The course list "levels" comes with course packs. Besides not crashing, every course
// it yields must be safe for the menu and the file names built from it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/tempfile.h"
#include "main/levels.h"
#include "platform/output.h"

namespace {

void Fail(const char* what, int i)
{
    std::fprintf(stderr, "course %d: %s\n", i, what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    consoleSilent = true;  // refused names are reported on standard output
    const std::string path = WriteFuzzFile("levels", data, size);
    std::memset(levfnames, 'X', sizeof levfnames);  // a missing terminator shows
    std::memset(levnames, 'X', sizeof levnames);
    ReadLevels(path.c_str());
    if (levels < 0 || levels > MAXLEVELS)
        Fail("course count out of range", levels);
    for (int i = 0; i < levels; ++i) {
        const char* name = levfnames[i];
        if (!std::memchr(name, '\0', sizeof levfnames[i]))
            Fail("file name not terminated", i);
        if (!*name || std::strchr(name, '/') || std::strchr(name, '\\'))
            Fail("file name reaches outside the game directory", i);
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            Fail("file name is a directory", i);
        for (const char* c = name; *c; ++c)
            if (static_cast<unsigned char>(*c) < 32 || *c == 127)
                Fail("control character in the file name", i);
        if (!std::memchr(levnames[i], '\0', sizeof levnames[i]) ||
            std::strlen(levnames[i]) != LEVELTITLEWIDTH)
            Fail("title not exactly the menu field's width", i);
    }
    return 0;
}
