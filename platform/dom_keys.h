// Keys as a browser names them: KeyboardEvent.code, the physical key's name whatever the
// layout ("KeyA", "ArrowUp", "Numpad1"), mapped to the USB HID usage ids of keymap.h.
#pragma once

#include <string_view>

// Called by the web backend's key events: the usage id of a code, 0 for codes without one.
int HidForDomCode(std::string_view code);
