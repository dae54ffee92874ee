// Recorded sessions: everything the platform handed to the game (clock readings, key
// bytes, waited-for keys, joystick readings, the window's close), so that replaying them
// through the scripted platform gives the same flight frame for frame.
//
// A recording is a text file of lines, one event each, in the order they happened.
// Numbers are decimal or 0x-prefixed hexadecimal; blank lines and lines from '#' on are
// ignored. The first line is the format's name and version:
//
//   kalven-recording 1
//   T <stamp>              ReadTimerStamp returned <stamp>
//   K <frame> <byte>       ShowPage call <frame> (calls counted from 1) delivered the
//                          set-1 byte <byte> to the installed key handler
//   H <frame> <hash>       the page given to ShowPage call <frame>, in screen order, has
//                          this FNV-1a hash (PageHash); a replay compares it
//   S <code>               WaitScanCode returned <code>
//   C <char>               WaitChar returned <char>
//   P <code>               PollScanCode returned <code> (-1: no key)
//   J <ok> <x> <y> <b>     ReadJoystick returned ok (0/1) with these readings
//   Q <call>               the player closed the window during platform call <call>
//                          (every call of the platform's virtual functions counts, from 1)
//
// T, S, C, P and J lines are consumed in order by the calls they answer; K, H and Q
// lines take effect at the call they name.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct CRecording {
    struct FrameByte {
        uint32_t frame;
        uint8_t byte;
    };
    struct FrameHash {
        uint32_t frame;
        uint32_t hash;
    };
    struct JoystickReading {
        bool ok;
        uint16_t x, y;
        bool button;
    };
    std::vector<uint32_t> stamps;
    std::vector<FrameByte> keyBytes;
    std::vector<FrameHash> frameHashes;
    std::vector<int> scanCodes;
    std::vector<int> chars;
    std::vector<int> polls;
    std::vector<JoystickReading> joystick;
    std::vector<uint32_t> quitCalls;

    // Called by ScriptedPlatform::LoadRecording: reads a recording file; on failure
    // returns false with error naming the file and line.
    bool Load(const std::string& path, std::string& error);
};

// Writes a recording as it happens. Every call does nothing while no file is open.
class CRecorder {
public:
    // Called by the SDL platform for --record: creates the file and writes the first line;
    // false with error saying why it cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return m_fp != nullptr; }
    void Stamp(uint32_t stamp);
    void KeyByte(uint32_t frame, uint8_t byte);
    void FrameHash(uint32_t frame, uint32_t hash);
    void ScanCode(int code);
    void Char(int ch);
    void Poll(int code);
    void Joystick(bool ok, uint16_t x, uint16_t y, bool button);
    void Quit(uint32_t call);
    // Called once per frame and at shutdown, so a crash loses little; false once a write
    // failed (a full disk, a device that takes nothing).
    bool Flush();
    // False (error saying why) when anything written was lost.
    bool Close(std::string& error);

private:
    void Line(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    std::unique_ptr<FILE, int (*)(FILE*)> m_fp{nullptr, fclose};
};

// The FNV-1a hash of a page (0-3) in screen order, top row first.
uint32_t PageHash(int page);
