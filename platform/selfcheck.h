// A check of the machine for the end-to-end tests: the text screen with its frame
// characters, the keys as the menus read them, (T) typed characters, (J) the joystick,
// (G) a flight screen fed by the flight's key handler. Esc leaves.
#pragma once

// Called by main for --platform-check; returns the exit status.
int RunPlatformCheck();
