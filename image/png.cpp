/*
 * Encodes 8-bit pictures as PNG with libpng, either to a path or into a stream the caller has
 * open. The path variants share Write, which opens a CReplaceFile, lets WriteTo encode into it and
 * commits only after the whole picture went through. The stream variant calls WriteTo directly and
 * leaves fp open. A failure prints a message on stderr and returns false.
 */
#include "image/png.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/replace_file.h"

namespace {

// One picture of `channels` bytes a pixel (1 with a palette, 3 for RGB), rows top first,
// into fp; path only names it in messages.
bool WriteTo(FILE* fp, const std::string& path, int width, int height, const uint8_t* rows,
             int channels, const std::array<std::array<uint8_t, 3>, 256>* palette)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp runs only when both structs exist. With no error handler given, libpng reports an
    // error by jumping back here, so a failure in a later call ends in this branch. Keep objects
    // with destructors out of the code below: the jump would skip them.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    png_init_io(png, fp);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    if (palette) {
        // All 256 entries are written, so every index byte has a colour.
        for (int i = 0; i < 256; ++i)
            colours[i] = {(*palette)[i][0], (*palette)[i][1], (*palette)[i][2]};
        png_set_PLTE(png, info, colours, 256);
    }
    png_write_info(png, info);
    // An RGB picture 320 pixels wide has a stride of 960, so its row 2 starts at byte 1920.
    const size_t stride = static_cast<size_t>(width) * channels;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows + static_cast<size_t>(y) * stride));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Write(const std::string& path, int width, int height, const uint8_t* rows, int channels,
           const std::array<std::array<uint8_t, 3>, 256>* palette)
{
    // A name given on the command line: a device or a FIFO is written into, never replaced.
    CReplaceFile fp(path, true);
    if (!fp.Ok()) {
        fprintf(stderr, "cannot write %s: %s\n", path.c_str(), fp.Error().c_str());
        return false;
    }
    if (!WriteTo(fp.File(), path, width, height, rows, channels, palette))
        return false;
    if (!fp.Commit()) {
        fprintf(stderr, "cannot write %s: %s\n", path.c_str(), fp.Error().c_str());
        return false;
    }
    return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    return Write(path, width, height, rgb.data(), 3, nullptr);
}

bool WritePng(FILE* fp, const std::string& name, int width, int height, const std::vector<uint8_t>& rgb)
{
    return WriteTo(fp, name, width, height, rgb.data(), 3, nullptr);
}

bool WriteIndexedPng(const std::string& path, int width, int height, const std::vector<uint8_t>& indices,
                     const std::array<std::array<uint8_t, 3>, 256>& palette)
{
    return Write(path, width, height, indices.data(), 1, &palette);
}
