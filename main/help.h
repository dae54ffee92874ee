// F1: the help screen, over the menu and over an editing flight.
#pragma once

class CPlayer;

// The key's make code, in the menu's reading and in a flight's key tables.
constexpr int KEY_F1 = 59;

// Called by the menu on F1: the help on the text screen until the next key (which does
// nothing else), then the text screen exactly as it was, cells and cursor.
void ShowHelp();

// Called by an editing flight on F1: the text screen with the help until the next key,
// then the flight screen again. The glider's clock skips the pause, so it does not leap.
void ShowHelpDuringFlight(CPlayer* const (&players)[2]);
