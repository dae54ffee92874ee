// The game's own keyboard handling during flights: which keys are held, how often each was struck.
#pragma once

#include <array>
#include <cstdint>

// 1 while the key of that scan code is held (make code to break code), else 0.
// Written only by KeyInterrupt; read by the keyboard handlers' GetControl.
extern std::array<uint8_t, 128> bKeyPressed;
// Make codes of each scan code (repeats included) since its count was last cleared;
// 8 bits wide, so 127 strokes more wrap to -128. Entries 128 to 255 are never written.
extern std::array<int8_t, 256> bKeyHits;

// Called by the platform for every keyboard byte while installed: the byte the data
// port would give (bit 7 set: break code of the low 7 bits; else a make code).
void KeyInterrupt(uint8_t byte);
// Called as the last step of a flight start: all keys released, no hits, KeyInterrupt fed.
void InstallInterrupt();
// Called as the first step of a flight end: the platform's own key reading returns.
void RemoveInterrupt();
// Called by the flight loop and the editor: 1 and one hit of key k consumed if it has
// any (count above 0), else 0. A k outside 0..127 has none.
int HasPressed(long k);
// Called by the flight loop before its first frame: forgets every counted stroke.
void ClearHits();
