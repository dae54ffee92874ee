// The recordings behind the hall of fame: the flight of entry N (1 to 15) of a course's
// table is kept as replays/COURSE-NN.flight in the game directory, beside the course files.
#pragma once

#include <array>
#include <string>

#include "main/highscores.h"

struct CFlightRecording;

inline constexpr const char* REPLAYS_DIR = "replays";

// The recording of entry `entry` (1-based) of the course's table.
std::string ReplayPath(const std::string& course, int entry);

// Called by HighScores after the table was written: from[i] says where new row i was
// (its old row, or NewRow(slot)). Recordings of rows that fell out are removed, the
// others renamed to their new rows, and flight (unless null) is written for each new
// entry, atomically. Failures are reported on stderr; the table stays as written.
void KeepReplays(const std::string& course, const std::array<int, HALL_OF_FAME_ENTRIES>& from,
                 const CFlightRecording* flight);
