#include "replay/recordings.h"

#include "main/options.h"
#include "object/world.h"
#include "replay/replays.h"

void CRecordings::BeforeFlight()
{
    // The ghost's way is flown before the flight starts: its flight start is its own.
    m_recorder.reset();
    m_ghost = gameOptions.ghost && PrepareGhost(m_track);
}

void CRecordings::FlightStarted()
{
    if (m_ghost)
        AddObject(new CGhost(m_track));  // behind the players: it moves after them
    // With a ghost in the pictures, only the gliders' state is checked.
    m_recorder.emplace();
    m_recorder->Start(!m_ghost);
}

const CFlightRecording* CRecordings::FlightEnded()
{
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
