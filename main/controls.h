// F2 in the menu: the Controls screen, where each action of both keyboard layouts gets a
// key of the player's own. The keys chosen are saved in the settings file and used from
// the next flight on; the shipped keys stay the default.
#pragma once

// The key's make code in the menu's reading.
constexpr int KEY_F2 = 60;

// Called by the menu on F2: the screen until Esc, then the text screen exactly as it was.
// A changed key is saved in the game directory's settings file (kalven.cfg).
void ShowControls();
