// The course tunables of light, shadow and vegetation. Each course's height-transformation
// file overwrites them; a value the file does not supply keeps the previous course's.
#pragma once

#include <array>
#include <cstdint>

// Height difference per light step (computelight). Never 0 after loadheighttrans.
extern int32_t LIGHTREFLECTION;
// Light steps taken off a cell in shadow (computeshadow).
extern int32_t SHADOWDARKNESS;
// Per vegetation class: the largest steepness at which the class stays (entry 0 unused).
extern std::array<int32_t, 8> maxsteep;
// Per vegetation class: the class that replaces it on steeper ground (entry 0 unused).
extern std::array<int32_t, 8> steepveg;
