#include "handler/keyboard.h"

#include "handler/key_layout.h"
#include "platform/input_tap.h"
#include "platform/platform.h"

std::array<uint8_t, 128> bKeyPressed{};
std::array<int8_t, 256> bKeyHits{};

// KeyInterrupt is no interrupt any more: the platform calls it on the game's own thread
// while it handles its window's events (in ShowPage and in its waits), never in the middle
// of HasPressed, so the counts are plain memory. A count of 127 struck once more wraps to
// -128 as the original's byte did (a conversion that is modular in C++20).
void KeyInterrupt(uint8_t raw)
{
    // The player's own keys reach the game as the original ones; a key whose action moved
    // away is not seen.
    const int seen = TranslateKeyByte(raw);
    if (seen < 0)
        return;
    const auto byte = static_cast<uint8_t>(seen);
    if (pInputTap)
        pInputTap->KeyByte(byte);
    // The prefixes 0xE0 and 0xE1 have bit 7 set, so they release 0x60 and 0x61, and the
    // extended key that follows lands on its keypad twin's code.
    if (byte & 0x80) {
        bKeyPressed[byte & 0x7F] = 0;
        return;
    }
    bKeyPressed[byte] = 1;
    bKeyHits[byte] = static_cast<int8_t>(bKeyHits[byte] + 1);
}

static void ClearTables()
{
    for (int k = 0; k < 128; ++k) {
        bKeyPressed[k] = 0;
        bKeyHits[k] = 0;
    }
}

void InstallInterrupt()
{
    ClearTables();
    pPlatform->SetKeyInterrupt(KeyInterrupt);
}

void RemoveInterrupt()
{
    pPlatform->SetKeyInterrupt(nullptr);
}

int HasPressed(long k)
{
    if (k < 0 || k > 127)
        return 0;
    int8_t& count = bKeyHits[static_cast<size_t>(k)];
    if (count <= 0)
        return 0;
    --count;
    return 1;
}

void ClearHits()
{
    for (int k = 0; k < 128; ++k)
        bKeyHits[k] = 0;
}
