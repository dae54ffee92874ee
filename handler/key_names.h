// Keys by name, as the window system (SDL) names them ("Up", "Keypad 8", "Right Shift", "W"),
// and the set-1 make codes the game's keyboard tables hold. An extended key and its keypad
// twin share one code ("Up" and "Keypad 8" are 0x48): the game tells them no apart.
#pragma once

#include <string>

// The make code (1 to 127) of a key named `name`, letters in any case; -1 for a name
// that no key has.
int KeyCodeOf(const std::string& name);
// The name shown and written for a make code: the first name of the code ("Up" for 0x48);
// null for a code no key has.
const char* KeyNameOf(int code);
