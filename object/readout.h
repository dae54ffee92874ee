// The speed and height readout of "instruments = yes": the glider's airspeed and its height
// over the ground, in the bottom right corner of its window above the next gate's name, at
// every detail. Off, nothing is drawn and the pictures are the original's.
#pragma once

class CPlayer;

// Set by the main cycle for the flights of this run.
extern bool instrumentsShown;

// Called by the window drawing: the two lines of the readout for this glider.
void DrawReadout(const CPlayer& p, int page);
