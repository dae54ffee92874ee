// The courses a player added live in a list of their own, "levels.installed" of the game
// directory, read after the shipped list: so a newer release's courses, titles and seeds
// reach the player while the added courses stay. Earlier installs wrote a full copy of the
// shipped list into the game directory, which hid every later shipped list; such a copy is
// mended once, at the start of a game over shipped data.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct CCourseRecord {
    std::string name, title, seed;  // the three lines of a record, as written
};

// The records of a course list file (three lines each, line ends CR LF or LF); an
// incomplete last record is dropped. False when the file cannot be read.
bool ReadCourseRecords(const char* path, std::vector<CCourseRecord>& records);

// Whether a game directory's list is a copy of the shipped list with courses appended, as
// earlier installs wrote it (maybe of an older release): it opens with the shipped first
// course and lists every shipped course before any other. A list of the player's own
// making (imported course files) is not.
bool IsCopyOfShipped(const std::vector<CCourseRecord>& copy, const std::vector<CCourseRecord>& shipped);

// Of the game directory's copy `copy`, the records the player added: every one whose
// course the shipped list lacks, and one of a shipped course that differs from the
// shipped record where the game directory holds files of its own for it (hasOwnFiles):
// a pack installed over it. A shipped record, or a stale one of an older release, is not
// the player's.
std::vector<CCourseRecord> PlayersRecords(const std::vector<CCourseRecord>& copy,
                                          const std::vector<CCourseRecord>& shipped,
                                          const std::function<bool(const std::string& name)>& hasOwnFiles);

// Called by the main cycle at its start, in the game directory: with shipped data behind
// it (dataDirectory) and a course list "levels" of the game directory's own that is such a
// copy, the player's records go into "levels.installed" (after those it holds) and the copy
// is removed. The
// message saying so, or empty when there was nothing to mend; a failed write leaves every
// file as it was and says why.
std::string MendCourseList();
