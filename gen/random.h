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

// The state after one draw; unsigned, so it wraps modulo 2^32. Sweeps that draw in a
// loop keep the state in a local and store it back afterwards.
constexpr uint32_t nextrandomstate(uint32_t state)
{
    return state * 1103515245u + 12345u;
}

// The state after n draws from 'state' (a jump ahead: A^n state + C (A^(n-1) + ... + 1)),
// so that independent runs of the sequence can be computed side by side.
struct CRandomJump {
    uint32_t mul = 1, add = 0;
    constexpr explicit CRandomJump(int n)
    {
        for (int k = 0; k < n; ++k) {
            mul *= 1103515245u;
            add = add * 1103515245u + 12345u;
        }
    }
    constexpr uint32_t operator()(uint32_t state) const { return state * mul + add; }
};

// The number a draw returns for its new state: the low 16 bits, 0 to 65535.
constexpr int randomvalue(uint32_t state)
{
    return static_cast<int>(state & 0xFFFFu);
}

// Called by randinc: advances the state and returns the draw.
inline int drawrandom()
{
    randomstate = nextrandomstate(randomstate);
    return randomvalue(randomstate);
}
