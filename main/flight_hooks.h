// What the main cycle lets another part of the game do around each normal flight (not an
// editing flight) without knowing it: the flight recordings (replay/recordings.h) record
// every flight for the hall of fame, fly the ghost, and keep the replays beside the table.
// The programs' entry points install them; by default nothing happens.
#pragma once

#include <array>
#include <string>

#include "main/highscores.h"

struct CFlightRecording;

class CFlightHooks {
public:
    virtual ~CFlightHooks() = default;
    // Called by the main cycle before StartFlight, the course chosen.
    virtual void BeforeFlight() {}
    // Called by the main cycle after StartFlight, before the first frame.
    virtual void FlightStarted() {}
    // Called by the main cycle after the last frame, before StopFlight: the flight's
    // recording for the hall of fame, or null.
    virtual const CFlightRecording* FlightEnded() { return nullptr; }
    // Called by HighScores once the course's table is written: from[i] says where new row
    // i was (its old row, or NewRow(slot)); flight is the recording of the new entries.
    virtual void TableWritten(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                              const CFlightRecording* flight)
    {
        (void)course, (void)from, (void)flight;
    }
};

// Never null: the hooks installed, or ones that do nothing.
extern CFlightHooks* pFlightHooks;
