// The main cycle of the game: start-up, menu -> flight -> hall of fame, shut-down.
#pragma once

// The course whose terrain is in the map (its levfnames entry); null until the first flight.
extern char* oldlevelname;

// Called by main once: handlers, shapes, course list, default colours, font, timer.
void InitializeGame();
// Called by the main cycle before each flight: handlers, tables, course files, screen.
void StartFlight();
// Called by the main cycle after each flight: keyboard and screen back, save, empty world.
void StopFlight();
// Called by main at the end.
void DestroyGame();
// The whole game as main runs it; returns the exit status (0).
int RunGame();
