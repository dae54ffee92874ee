// The tunables' values before the first course's file is read.
#include "gen/tunables.h"

int32_t LIGHTREFLECTION = 10;
int32_t SHADOWDARKNESS = 1;
std::array<int32_t, 8> maxsteep = {0, 100, 100, 80, 70, 50, 70, 100};
std::array<int32_t, 8> steepveg = {0, 6, 4, 5, 6, 6, 5, 6};
