// Colour files (COLORS and each course's .COL) come with course packs from anyone.
#include <cstddef>
#include <cstdint>

#include "fuzz/tempfile.h"
#include "main/colors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = WriteFuzzFile("course.COL", data, size);
    colors = {};  // each input starts from the table of a fresh program
    readcolors(path.c_str());
    return 0;
}
