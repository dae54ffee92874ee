// Keeps the flight being flown: listens to what the platform hands it (platform/input_tap.h)
// from the flight loop's start to its end, with the course files and controls it was
// flown on and a checkpoint now and then.
#pragma once

#include <cstdint>

#include "replay/flight_file.h"
#include "platform/input_tap.h"

class CFlightRecorder : public CInputTap {
public:
    // Called by the main cycle between StartFlight and the flight loop: notes the chosen
    // course, hashes its files, notes the controls, and starts listening. withPages false:
    // the checkpoints leave the pages out (a ghost is drawn in them, a replay draws none).
    void Start(bool withPages = true);
    // Called after the flight loop: stops listening and notes the results. False when the
    // flight could not be kept (a course file unreadable, more than a recording holds).
    bool Stop();
    ~CFlightRecorder() override;

    const CFlightRecording& Recording() const { return m_rec; }

    void Stamp(uint32_t stamp) override;
    void KeyByte(uint8_t byte) override;
    void Joystick(bool ok, uint16_t x, uint16_t y, bool button) override;
    void Frame(int page) override;

private:
    void Check(int page, bool withPage);

    CFlightRecording m_rec;
    bool m_ok = false;
    uint32_t m_lastCheckStamp = 0;
    uint32_t m_lastPageFrame = 0;
    bool m_withPages = true;
};

// The flight state a checkpoint compares, whatever the detail of the pictures: every
// glider's position, velocity, heading, bank, next gate and crash, in world order.
uint32_t StateHash();
// The players' controls as a recording notes them (pHandler and the joystick's calibration).
void NoteControls(CFlightRecording& r);
// The course files a flight on the chosen course reads, hashed; false if one is unreadable.
bool NoteCourseFiles(CFlightRecording& r, const char* course);
