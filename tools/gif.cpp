/*
 * Turns the page flips of a flight into GIF frames one call late: Frame asks for a page when its
 * time has come, and the next call copies that page through Put. The first Put also writes the
 * screen size, palette and loop mark, which all later frames share. Once m_failed is set no
 * further frame is taken and Close reports failure.
 */
#include "tools/gif.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

#include "vga/vga.h"

namespace {

constexpr double PIT_HZ = 1193181.667;

}  // namespace

CGifWriter::~CGifWriter()
{
    // Still set only when Close was not called; this way a failure goes unreported.
    if (m_gif) {
        int error = 0;
        EGifCloseFile(m_gif, &error);
    }
}

bool CGifWriter::Open(const std::string& path, int fps, int scale)
{
    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    int error = 0;
    // On success the handle belongs to giflib, and EGifCloseFile closes it.
    m_gif = EGifOpenFileHandle(fd, &error);
    if (!m_gif)
        close(fd);
    m_fps = fps;
    m_scale = scale;
    return m_gif != nullptr;
}

bool CGifWriter::Frame(int page, uint32_t elapsed)
{
    if (!m_gif || m_failed)
        return false;
    // Put raises m_frames, so it runs before the time test below: at 25 fps, with frame 0 written,
    // frame 1 falls due at 47728 clock units.
    if (m_pending) {
        m_pending = false;
        if (!Put(page))
            m_failed = true;
    }
    // Frame k shows the race at k / fps seconds.
    if (static_cast<double>(elapsed) / PIT_HZ * m_fps >= m_frames)
        m_pending = true;
    return m_pending;
}

bool CGifWriter::Put(int page)
{
    const int pw = PageWidth(), ph = PageHeight();
    if (m_frames == 0) {
        // Every pixel of the page scale x scale, its rows stretched to 4:3 (320 x 240 at
        // the original detail, 320N x 240N at detail N).
        m_width = pw * m_scale;
        m_height = m_width / 4 * 3;

        std::array<GifColorType, 256> colours;
        for (int i = 0; i < 256; ++i) {
            // Widens 6-bit colour to 8 bits by repeating the top bits, so 63 becomes 255 and not
            // 252.
            const auto& c = vgaPalette[i];
            colours[i] = {static_cast<GifByteType>(c[0] << 2 | c[0] >> 4), static_cast<GifByteType>(c[1] << 2 | c[1] >> 4),
                          static_cast<GifByteType>(c[2] << 2 | c[2] >> 4)};
        }
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        const bool ok = map && EGifPutScreenDesc(m_gif, m_width, m_height, 8, 0, map) == GIF_OK;
        // giflib keeps its own copy of the map, so this one is freed whether or not the call
        // succeeded.
        GifFreeMapObject(map);
        // Loops for ever (the NETSCAPE2.0 application extension).
        const GifByteType loop[] = {1, 0, 0};
        if (!ok || EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
            EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") != GIF_OK ||
            EGifPutExtensionBlock(m_gif, sizeof loop, loop) != GIF_OK || EGifPutExtensionTrailer(m_gif) != GIF_OK)
            return false;
    }
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSE_DO_NOT;
    // In hundredths of a second, rounded: 4 at 25 fps, 3 at 30. fps must not be 0.
    gcb.DelayTime = (100 + m_fps / 2) / m_fps;
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) != GIF_OK ||
        EGifPutImageDesc(m_gif, 0, 0, m_width, m_height, false, nullptr) != GIF_OK)
        return false;
    const int w = m_width, h = m_height;
    std::vector<uint8_t> pixels(static_cast<size_t>(pw) * ph);
    ReadPageLinear(page, pixels.data());
    std::vector<GifPixelType> line(w);
    for (int y = 0; y < h; ++y) {
        // Nearest row: a page of 200 rows shown on 240 lines gives rows 0, 0, 1, 2, 3, 4, 5, 5 and
        // so on.
        const uint8_t* src = pixels.data() + static_cast<size_t>(y * ph / h) * pw;
        for (int x = 0; x < w; ++x)
            line[x] = src[x * pw / w];
        if (EGifPutLine(m_gif, line.data(), w) != GIF_OK)
            return false;
    }
    ++m_frames;
    return true;
}

bool CGifWriter::Close()
{
    if (!m_gif)
        return false;
    int error = 0;
    // The close comes first in the condition, so it happens even after a failed frame.
    const bool ok = EGifCloseFile(m_gif, &error) == GIF_OK && !m_failed && m_frames > 0;
    m_gif = nullptr;
    return ok;
}
