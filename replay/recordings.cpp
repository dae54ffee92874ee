#include "replay/recordings.h"

#include "main/options.h"
#include "object/splits.h"
#include "object/world.h"
#include "replay/replays.h"

void CRecordings::BeforeFlight()
{
    // The ghosts' ways are flown before the flight starts: their flight starts are their own.
    m_recorder.reset();
    splitBoard.shown = false;  // the flights flown here draw none
    m_ghosts = 0;
    for (const std::string& choice : gameOptions.ghosts)
        if (m_ghosts < m_tracks.size() && PrepareGhost(choice, m_tracks[m_ghosts]))
            ++m_ghosts;
    // The splits' reference: the first ghost, else the course's best recorded flight.
    splitBoard.Reset();
    splitBoard.reference.clear();
    if (gameOptions.splits) {
        CGhostTrack best;
        if (m_ghosts > 0)
            splitBoard.reference = m_tracks[0].passes;
        else if (PrepareGhost("best", best))
            splitBoard.reference = best.passes;
    }
    splitBoard.shown = gameOptions.splits;
}

void CRecordings::FlightStarted()
{
    for (size_t i = 0; i < m_ghosts; ++i)
        AddObject(new CGhost(m_tracks[i], static_cast<int>(i)));  // behind the players: they move after them
    // With a ghost, splits or the readout in the pictures, only the gliders' state is checked.
    m_recorder.emplace();
    m_recorder->Start(m_ghosts == 0 && !gameOptions.splits && !gameOptions.instruments);
}

const CFlightRecording* CRecordings::FlightEnded()
{
    splitBoard.shown = false;
    return m_recorder && m_recorder->Stop() ? &m_recorder->Recording() : nullptr;
}

void CRecordings::GameStarted()
{
    FinishInterruptedSaves();  // a save of a hall of fame that was cut short
}

void CRecordings::TableLocked(const std::string& course)
{
    FinishInterruptedSave(course);
}

void CRecordings::TableToWrite(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                               const CFlightRecording* flight, const std::string& text)
{
    m_moves.emplace(course, from, flight);
    m_moves->Prepare(text);
}

std::string CRecordings::TableWritten(bool written, std::string& file)
{
    if (!m_moves)
        return "";
    if (written)
        m_moves->Finish();
    else
        m_moves->Abandon();
    file = m_moves->ErrorFile();
    std::string error = m_moves->Error();
    m_moves.reset();
    return error;
}
