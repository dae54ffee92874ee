// Watching a recorded flight in the window: kalven --replay FILE or --replay COURSE:N.
#pragma once

#include <string>

#include "replay/flight_file.h"

// True when `what` names a hall-of-fame entry ("MEADOW:1", entries 1 to 15) rather than a
// file: no file of that name exists and it has that form.
bool NamesEntry(const std::string& what, std::string& course, int& entry);
// True when `what` has an entry's form (COURSE:N, no file of that name) but N is no entry
// ("MEADOW:16", "MEADOW:abc"): problem then names the entries there are.
bool NamesNoEntry(const std::string& what, std::string& problem);

// Called by main in the game directory before the window opens: reads the recording (the
// file, or the entry's in replays/) and checks it against the course files here. False
// with a message naming the problem.
bool PrepareReplay(const std::string& what, CFlightRecording& recording, std::string& problem);

// Called by main with the window open: flies the recording in it, paced by the recorded
// clock, and reports on standard output what --verify would. Returns the exit status: 0
// when it verifies (or matched as far as the viewer let it run), 1 when it does not.
int WatchReplay(const CFlightRecording& recording);
