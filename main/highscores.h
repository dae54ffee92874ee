// The hall of fame: the fifteen best times of each course, kept in the course's file
// "%s.HI", shown on the text screen after every normal flight.
#pragma once

#include <string>
#include <vector>

struct CFlightRecording;

constexpr int HALL_OF_FAME_ENTRIES = 15;

// Where a row of a table about to be written comes from: its row in the file as it was
// read (0-based), NewRow(slot) for a new entry with player slot's time, or NO_ROW for a
// row past the table's end.
constexpr int NewRow(int slot)
{
    return -1 - slot;
}
constexpr int NO_ROW = -100;

// Called by the main cycle after a flight that was not an editing flight: reads the
// course's table, puts the finished players' times in, shows it, asks each player who
// made it for a name and writes the table back; if nobody made it, waits for a key. The
// recording of the flight (null: none) goes with the table to the flight hooks
// (main/flight_hooks.h), which keep it for the new entries under the table's lock.
void HighScores(const CFlightRecording* flight = nullptr);
// Called by HighScores: lets the player type a name of up to 25 characters into b (26
// bytes) at the 1-based screen position (x, y); Enter, line feed or Esc ends it.
void inputstring(char* b, int x, int y);
// Called by a page that lists the recordings behind the tables (the browser's): the
// entries of the course's table as the hall of fame reads them, best first, empty ones
// left out.
struct HallOfFameEntry {
    int entry;  // 1-based row
    float time;
    std::string name;
};
std::vector<HallOfFameEntry> ReadHallOfFame(const char* course);
// Called by the menu on H: the course's table as the hall of fame shows it after a flight,
// "Press any key", then the text screen exactly as it was.
void ShowHallOfFame(const char* course);
