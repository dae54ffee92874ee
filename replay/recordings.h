// The recordings' part in the main cycle (main/flight_hooks.h): every normal flight is
// recorded for the hall of fame to keep, the ghost of --ghost flies beside the players,
// and the kept replays follow their entries when a table is written.
#pragma once

#include <array>
#include <optional>

#include "main/flight_hooks.h"
#include "main/options.h"
#include "replay/flight_recorder.h"
#include "replay/ghost.h"
#include "replay/replays.h"

class CRecordings : public CFlightHooks {
public:
    void BeforeFlight() override;
    void FlightStarted() override;
    const CFlightRecording* FlightEnded() override;
    void GameStarted() override;
    void TableLocked(const std::string& course) override;
    void TableToWrite(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                      const CFlightRecording* flight, const std::string& text) override;
    std::string TableWritten(bool written, std::string& file) override;

private:
    std::optional<CReplayMoves> m_moves;  // the recordings' part of the table being saved
    // The ghosts' ways, read by their objects while the flight lasts.
    std::array<CGhostTrack, MAX_GHOSTS> m_tracks;
    size_t m_ghosts = 0;
    std::optional<CFlightRecorder> m_recorder;  // a fresh one for every flight
};

// Installs the recordings as the main cycle's hooks while it lives, and the hooks before
// it again afterwards.
class CRecordingsInstalled {
public:
    CRecordingsInstalled() : m_old(pFlightHooks) { pFlightHooks = &m_recordings; }
    ~CRecordingsInstalled() { pFlightHooks = m_old; }
    CRecordingsInstalled(const CRecordingsInstalled&) = delete;
    CRecordingsInstalled& operator=(const CRecordingsInstalled&) = delete;

private:
    CRecordings m_recordings;
    CFlightHooks* m_old;
};
