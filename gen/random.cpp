#include "gen/random.h"

uint32_t randomstate = 1;
