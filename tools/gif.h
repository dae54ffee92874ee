// The flight pages as an animated GIF, written with giflib: frames at a fixed rate of race
// time, each page stretched to 4:3 as the screen showed it, in the flight's palette, at
// the page's own resolution (times a scale): a flight drawn at high detail keeps it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct GifFileType;
class CReplaceFile;

// What one animation may take: about three minutes at 25 frames a second, frames of the
// highest detail at scale 1 (2560 x 1920), and a file a mail or a page still takes.
constexpr int MAX_GIF_FRAMES = 5000;
constexpr long long MAX_GIF_FRAME_PIXELS = 2560LL * 1920;
constexpr long long MAX_GIF_BYTES = 256LL << 20;

class CGifWriter {
public:
    CGifWriter();
    ~CGifWriter();
    // fps frames per second of race time, each pixel of the page scale x scale (rows
    // stretched to 4:3), at the page size of the first frame. The file is replaced only
    // when Close succeeds; a device or a FIFO is written into, anything else that is no
    // regular file refused (Error says why).
    bool Open(const std::string& path, int fps, int scale);
    // Only the race time from `from` to `to` clock units since the flight's first reading.
    void Part(uint32_t from, uint32_t to);
    // Called after each page flip with the page shown and the race time in clock units
    // since the flight's first reading. Returns true when the page drawn next is wanted:
    // it is taken at the next call.
    bool Frame(int page, uint32_t elapsed);
    // Finishes the file; false if anything failed on the way (Error says what).
    bool Close();
    int Frames() const { return m_frames; }
    const std::string& Error() const { return m_error; }

    // Called by the writer's output: counts and writes; past maxBytes it fails.
    int Write(const uint8_t* bytes, int n);
    long long maxBytes = MAX_GIF_BYTES;  // tests lower it

private:
    bool Put(int page);

    std::unique_ptr<CReplaceFile> m_file;
    GifFileType* m_gif = nullptr;
    int m_fps = 25, m_scale = 1;
    uint32_t m_from = 0, m_to = UINT32_MAX;
    int m_width = 0, m_height = 0;  // of every frame, set by the first
    int m_frames = 0;
    long long m_bytes = 0;
    bool m_pending = false;
    bool m_failed = false;
    std::string m_error;
};
