// The joystick's dead zone: a worn stick that does not come back to its centre reads as
// centred all the same.
#pragma once

// Called by the backends on each axis reading (-32768..32767): within percent (0-100) of
// the travel from the centre it reads 0; beyond it, the rest of the travel is stretched
// over the whole range, so the reading grows from 0 without a jump and still reaches
// both ends. Percent 0 leaves every reading as it is.
int ApplyDeadZone(int v, int percent);
