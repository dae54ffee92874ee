// The hall of fame: the fifteen best times of each course, kept in the course's file
// "%s.HI", shown on the text screen after every normal flight.
#pragma once

struct CFlightRecording;

// Called by the main cycle after a flight that was not an editing flight: reads the
// course's table, puts the finished players' times in, shows it, asks each player who
// made it for a name and writes the table back; if nobody made it, waits for a key. The
// recording of the flight (null: none) is kept for the new entries in replays/, and the
// recordings there follow their entries (replay/replays.h).
void HighScores(const CFlightRecording* flight = nullptr);
// Called by HighScores: lets the player type a name of up to 25 characters into b (26
// bytes) at the 1-based screen position (x, y); Enter, line feed or Esc ends it.
void inputstring(char* b, int x, int y);
