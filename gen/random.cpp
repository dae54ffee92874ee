// The generator's state, 1 at program start.
#include "gen/random.h"

uint32_t randomstate = 1;
