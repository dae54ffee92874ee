// What the main cycle lets another part of the game do around each normal flight (not an
// editing flight) without knowing it: the flight recordings (replay/recordings.h) record
// every flight for the hall of fame, fly the ghost, and keep the replays beside the table,
// as one with it.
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
    // Called by RunGame once the game is initialised.
    virtual void GameStarted() {}
    // Called by HighScores while it holds the lock of the course's table, before it reads
    // the table again.
    virtual void TableLocked(const std::string& course) { (void)course; }
    // Called by HighScores under the lock with the table's new contents, before they are
    // committed: from[i] says where new row i comes from (see NewRow and NO_ROW); flight
    // is the recording of the new entries.
    virtual void TableToWrite(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                              const CFlightRecording* flight, const std::string& text)
    {
        (void)course, (void)from, (void)flight, (void)text;
    }
    // Called by HighScores under the lock once the commit succeeded (written) or failed.
    // Returns why a recording could not be kept, with its file in `file`; empty: none.
    virtual std::string TableWritten(bool written, std::string& file)
    {
        (void)written, (void)file;
        return "";
    }
};

// Never null: the hooks installed, or ones that do nothing.
extern CFlightHooks* pFlightHooks;
