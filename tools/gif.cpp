/*
 * Turns flipped flight pages into an animated GIF, choosing pages by race time. Open must succeed
 * first; Frame then both encodes the page it asked for at the previous call and decides whether it
 * wants the next one, and Close finishes the stream. Encoded bytes go from giflib through WriteOut
 * into Write, which enforces the size limit. The first failure sets a flag that stops further
 * frames and keeps Close from committing the file.
 */
#include "tools/gif.h"

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/replace_file.h"
#include "vga/vga.h"

namespace {

// Clock units in one second of race time, used to turn elapsed counts into seconds.
constexpr double PIT_HZ = 1193181.667;

// giflib hands back the pointer given to EGifOpen. A count smaller than n tells it that the write
// failed.
int WriteOut(GifFileType* gif, const GifByteType* bytes, int n)
{
    return static_cast<CGifWriter*>(gif->UserData)->Write(bytes, n);
}

}  // namespace

CGifWriter::CGifWriter() = default;

CGifWriter::~CGifWriter()
{
    // Reached with m_gif set only when Close was not called. Closing may still write through
    // m_file, which exists until this body ends; nothing is committed.
    if (m_gif) {
        int error = 0;
        EGifCloseFile(m_gif, &error);
    }
}

bool CGifWriter::Open(const std::string& path, int fps, int scale)
{
    // Through the game's file replacement rather than giflib's own open, which would
    // make the file readable by its owner only and write over whatever the name holds.
    m_file = std::make_unique<CReplaceFile>(path, true);
    if (!m_file->Ok()) {
        m_error = m_file->Error();
        return false;
    }
    int error = 0;
    // giflib keeps `this` for its output calls, so the writer must stay at the same address while
    // the file is open.
    m_gif = EGifOpen(this, WriteOut, &error);
    m_fps = fps;
    m_scale = scale;
    if (!m_gif)
        m_error = GifErrorString(error);
    return m_gif != nullptr;
}

void CGifWriter::Part(uint32_t from, uint32_t to)
{
    // Both ends are inclusive. Frame times count from m_from, so the part has to be set before the
    // first call of Frame.
    m_from = from;
    m_to = to;
}

int CGifWriter::Write(const uint8_t* bytes, int n)
{
    // Counted before writing, so the block that would cross the limit is not written at all.
    m_bytes += n;
    if (m_bytes > maxBytes) {
        if (m_error.empty())
            m_error = "larger than " + std::to_string(maxBytes >> 20) +
                      " MB: take a part of the flight (--from, --to) or fewer frames (--fps)";
        m_failed = true;
        return 0;
    }
    const size_t written = fwrite(bytes, 1, static_cast<size_t>(n), m_file->File());
    if (written != static_cast<size_t>(n) && m_error.empty()) {
        m_error = std::strerror(errno);
        m_failed = true;
    }
    return static_cast<int>(written);
}

bool CGifWriter::Frame(int page, uint32_t elapsed)
{
    if (!m_gif || m_failed)
        return false;
    // The page wanted at the last call has been drawn by now. It is encoded before the next
    // decision, so m_frames already includes it when the time test runs: at 25 frames a second,
    // frame 1 is due from 47728 units after m_from. After a slow stretch successive pages are
    // taken until the count catches up.
    if (m_pending) {
        m_pending = false;
        if (m_frames >= MAX_GIF_FRAMES) {
            m_error = "more than " + std::to_string(MAX_GIF_FRAMES) +
                      " frames: take a part of the flight (--from, --to) or fewer frames (--fps)";
            m_failed = true;
            return false;
        }
        if (!Put(page))
            m_failed = true;
    }
    // Frame k shows the race at from + k / fps seconds.
    if (elapsed >= m_from && elapsed <= m_to &&
        static_cast<double>(elapsed - m_from) / PIT_HZ * m_fps >= m_frames)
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
        if (static_cast<long long>(m_width) * m_height > MAX_GIF_FRAME_PIXELS) {
            m_error = "frames of " + std::to_string(m_width) + " x " + std::to_string(m_height) +
                      " pixels are too large: a smaller --scale or --detail";
            return false;
        }

        std::array<GifColorType, 256> colours;
        // Widens 6-bit levels to 8 bits by repeating the top bits: 0 stays 0, 32 becomes 130 and
        // 63 becomes 255. The palette is read only here, so later changes to it do not reach the
        // file.
        for (int i = 0; i < 256; ++i) {
            const auto& c = vgaPalette[i];
            colours[i] = {static_cast<GifByteType>(c[0] << 2 | c[0] >> 4), static_cast<GifByteType>(c[1] << 2 | c[1] >> 4),
                          static_cast<GifByteType>(c[2] << 2 | c[2] >> 4)};
        }
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        const bool ok = map && EGifPutScreenDesc(m_gif, m_width, m_height, 8, 0, map) == GIF_OK;
        // giflib holds its own copy of the map after the screen descriptor is put, so this one is
        // freed on success and failure alike.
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
    // Delays are whole hundredths of a second, rounded: 25 frames a second give 4, 30 give 3.
    // m_fps must be above zero.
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
    // The close comes first in the test so that it runs even after a failure, and m_failed is read
    // afterwards because closing can write too.
    bool ok = EGifCloseFile(m_gif, &error) == GIF_OK && !m_failed;
    // Cleared so that the destructor does not close the stream a second time.
    m_gif = nullptr;
    if (ok && m_frames == 0) {
        m_error = "no frame in the part of the flight asked for";
        ok = false;
    }
    if (ok && !m_file->Commit()) {
        m_error = m_file->Error();
        ok = false;
    }
    if (!ok && m_error.empty())
        m_error = error ? GifErrorString(error) : "cannot write it";
    m_file.reset();  // an unfinished file is removed, the old one kept
    return ok;
}
