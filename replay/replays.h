// The recordings behind the hall of fame: the flight of entry N (1 to 15) of a course's
// table is kept as replays/COURSE-NN.flight in the game directory, beside the course files.
//
// A table and its recordings change as one: under the table's lock the new entries'
// recordings are written to staging names (COURSE-NN.next) and a journal
// (COURSE.moves) says where every changed row's recording comes from; then the table is
// committed, the recordings are moved in two phases (away to their new rows' staging
// names, then into place) and the journal removed. A save cut short anywhere is finished
// or undone by the next one, or at the next start: a recording is never left under
// another entry's number.
#pragma once

#include <array>
#include <string>

#include "main/highscores.h"

struct CFlightRecording;

inline constexpr const char* REPLAYS_DIR = "replays";

// The recording of entry `entry` (1-based) of the course's table.
std::string ReplayPath(const std::string& course, int entry);

// Called by the hall of fame's save while it holds the table's lock, around the commit of
// the table. from[i]: where row i of the new table comes from; flight (or null) is kept
// for the new entries.
class CReplayMoves {
public:
    CReplayMoves(std::string course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                 const CFlightRecording* flight);
    // Before the table is committed: the new recordings staged and the journal written,
    // naming the table's new contents. Where that fails, the recordings of every
    // changed row are removed instead, so that none can end up under the wrong entry.
    void Prepare(const std::string& tableText);
    // After the table was committed.
    void Finish();
    // The table could not be written: what Prepare staged is removed.
    void Abandon();
    // Why a recording could not be kept (for the player), and the file; empty when all were.
    const std::string& Error() const { return m_error; }
    const std::string& ErrorFile() const { return m_errorFile; }

private:
    void Failed(const std::string& file, const std::string& why);

    std::string m_course;
    std::array<int, HALL_OF_FAME_ENTRIES> m_from;
    const CFlightRecording* m_flight;
    bool m_journal = false;  // Prepare wrote the journal
    std::string m_error, m_errorFile;
};

// Called by the save under the table's lock, before it reads the table: a save of this
// course that was cut short is finished (its table was committed) or undone.
void FinishInterruptedSave(const std::string& course);
// Called at the start of the game and of a replay: the same for every course, under the
// game directory's lock.
void FinishInterruptedSaves();

// Test hook: called with 0 once the journal is written, before the table is committed;
// then before each step that moves or removes a kept recording, with the step's number
// from 1 (null: none).
extern void (*replayMoveHook)(int step);
