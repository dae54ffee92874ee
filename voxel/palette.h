// Loading the colour table into the display's palette.
#pragma once

// Called by StartFlight after the graphics mode is set: palette entries 0-255 from the
// colour table's red, green and blue bytes. The caller sets the sky (255) afterwards.
void SetAllColors();
