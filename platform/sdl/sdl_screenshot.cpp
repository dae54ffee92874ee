// F12: the picture on screen (the flight page of the detail, 320 x 200 at the original
// one, or the 720 x 400 text screen) at 4:3 as the window shows it, at least 1280 x 960,
// as kalven-NNNN.png in the current directory, with the next number not yet taken.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/replace_file.h"
#include "platform/screen_image.h"
#include "platform/sdl/sdl_platform.h"
#include "image/png.h"

namespace {
constexpr int MAX_SCREENSHOTS = 9999;
}

void SdlPlatform::Screenshot()
{
    const ScreenshotPicture shot = ScreenshotPictureOf(*this, fontCp437, m_graphics, m_visible);
    std::vector<uint8_t> rgb;
    rgb.reserve(shot.pixels.size() * 3);
    for (const uint32_t p : shot.pixels) {
        rgb.push_back(static_cast<uint8_t>(p >> 16));
        rgb.push_back(static_cast<uint8_t>(p >> 8));
        rgb.push_back(static_cast<uint8_t>(p));
    }
    for (int n = 1; n <= MAX_SCREENSHOTS; ++n) {
        char name[32];
        snprintf(name, sizeof name, "kalven-%04d.png", n);
        struct stat st {};
        if (lstat(name, &st) == 0)
            continue;  // taken, even by a dangling link
        // As every save: a temporary file made exclusively, so a watcher never sees half
        // a picture and a link planted under any name is never written through.
        CReplaceFile out(name);
        if (out.Ok() && WritePng(out.File(), name, shot.w, shot.h, rgb) && out.Commit())
            return;
        fprintf(stderr, "kalven: could not save %s: %s\n", name,
                out.Error().empty() ? "cannot write the picture" : out.Error().c_str());
        return;
    }
    fprintf(stderr, "kalven: no free screenshot name left\n");
}
