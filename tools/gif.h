// The flight pages as an animated GIF, written with giflib: frames at a fixed rate of race
// time, each page stretched to 4:3 as the screen showed it, in the flight's palette, at
// the page's own resolution (times a scale): a flight drawn at high detail keeps it.
#pragma once

#include <cstdint>
#include <string>

struct GifFileType;

class CGifWriter {
public:
    ~CGifWriter();
    // fps frames per second of race time, each pixel of the page scale x scale (rows
    // stretched to 4:3), at the page size of the first frame.
    bool Open(const std::string& path, int fps, int scale);
    // Called after each page flip with the page shown and the race time in clock units
    // since the flight's first reading. Returns true when the page drawn next is wanted:
    // it is taken at the next call.
    bool Frame(int page, uint32_t elapsed);
    // Finishes the file; false if anything failed on the way.
    bool Close();
    int Frames() const { return m_frames; }

private:
    bool Put(int page);

    GifFileType* m_gif = nullptr;
    int m_fps = 25, m_scale = 1;
    int m_width = 0, m_height = 0;  // of every frame, set by the first
    int m_frames = 0;
    bool m_pending = false;
    bool m_failed = false;
};
