// The terrain generator's random numbers: a 32-bit linear congruential generator whose
// exact sequence every course landscape depends on. Nothing else in the game draws from it.
#pragma once

#include <cstdint>

// The generator's state: 1 at program start, never restored after a generation.
extern uint32_t randomstate;

// Called by generate as its first step: the course's seed becomes the state.
inline void seedrandom(uint32_t seed)
{
    randomstate = seed;
}

// Called by randinc and computeveg: advances the state and returns its low 16 bits
// (0 to 65535).
inline int drawrandom()
{
    randomstate = randomstate * 1103515245u + 12345u;  // unsigned: wraps modulo 2^32
    return static_cast<int>(randomstate & 0xFFFFu);
}
