// Flight recordings: one flight as the platform handed it to the game (clock readings, key
// bytes, joystick readings) with the course and controls it was flown on, so that it can
// be flown again exactly. The format is described in docs/REPLAYS.md.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What steered one player slot.
struct CSlotControl {
    enum Kind { NOBODY, KEYBOARD1, KEYBOARD2, JOYSTICK };
    Kind kind = NOBODY;
    // The joystick's calibration as the flight used it; calibrated false: none was made.
    bool calibrated = false;
    long zeroX = 0, zeroY = 0;
    float posRangeX = 0, negRangeX = 0, posRangeY = 0, negRangeY = 0;
};

struct CFlightRecording {
    struct CourseFile {
        std::string name;   // as the game opens it: "MEADOW.OBJ"
        uint64_t size = 0;
        uint64_t hash = 0;  // FNV-1a, 64 bits, of its bytes
    };
    struct KeyByte {
        uint32_t frame;     // delivered during the flight's frame-th page flip, from 1
        uint8_t byte;
    };
    struct JoystickReading {
        bool ok;
        uint16_t x, y;
        bool button;
    };
    // A checkpoint: after the frame-th page flip, the gliders' state and (some of them)
    // the page it showed.
    struct Check {
        uint32_t frame;
        uint32_t page;      // PageHash of the shown page, if hasPage
        uint32_t state;     // StateHash of the players
        bool hasPage = true;
    };
    struct Finish {
        int slot;           // 0 or 1
        float time;         // as the hall of fame takes it
    };

    std::string course;     // its levels entry: file name base and seed
    uint32_t seed = 0;
    std::vector<CourseFile> files;
    std::array<CSlotControl, 2> controls{};
    int entrySlot = -1;     // a hall-of-fame entry's recording: whose time the entry holds
    // The detail and view distance the pages were drawn at: the checkpoints' page hashes
    // hold only for a replay drawing at the same (the flight itself is the same at any).
    int detail = 1;
    int viewDistance = 150;
    std::vector<Check> checks;
    std::vector<Finish> finishes;
    uint32_t frames = 0;    // page flips of the whole flight

    std::vector<uint32_t> stamps;
    std::vector<KeyByte> keyBytes;
    std::vector<JoystickReading> joystick;

    // The frame rate class of the flight: the median distance between the last clock
    // readings of consecutive page flips (one per glider when made, then one per glider a
    // frame). 0 for a flight of fewer than two frames.
    uint32_t MedianClockStep() const;

    // Writes the recording atomically (temporary file, renamed over path). False on any
    // failure (why in *error, if given), the old file (if any) then intact.
    bool Write(const std::string& path, std::string* error = nullptr) const;
    // Reads a recording; on failure returns false with error naming the file and line.
    bool Read(const std::string& path, std::string& error);
};

// The largest flight a recording may hold: about an hour at ten thousand frames a second.
constexpr uint32_t MAX_RECORDED_FRAMES = 1u << 25;
constexpr uint32_t MAX_RECORDED_STAMPS = 1u << 26;
constexpr uint32_t MAX_RECORDED_KEYS = 1u << 20;

// FNV-1a of a file's bytes, as the recording keeps it; false when it cannot be read.
bool HashCourseFile(const char* name, uint64_t& size, uint64_t& hash);
