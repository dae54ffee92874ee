#include "handler/keyboard.h"

#include "handler/key_layout.h"
#include "platform/input_tap.h"
#include "platform/platform.h"

std::array<uint8_t, 128> bKeyPressed{};
std::array<int8_t, 256> bKeyHits{};

// Every access to a hit count is one atomic step, so a stroke recorded while the main
// program consumes one is never lost. Atomic arithmetic on a signed byte wraps
// (127 + 1 gives -128) without undefined behaviour. These are the compiler's atomic
// operations on plain memory (what std::atomic_ref is built on), since the web build's
// standard library has no std::atomic_ref.
namespace {

int8_t LoadHits(int k)
{
    return __atomic_load_n(&bKeyHits[k], __ATOMIC_SEQ_CST);
}

void StoreHits(int k, int8_t v)
{
    __atomic_store_n(&bKeyHits[k], v, __ATOMIC_SEQ_CST);
}

}  // namespace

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
    __atomic_fetch_add(&bKeyHits[byte], 1, __ATOMIC_SEQ_CST);
}

static void ClearTables()
{
    for (int k = 0; k < 128; ++k) {
        bKeyPressed[k] = 0;
        StoreHits(k, 0);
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
    const int i = static_cast<int>(k);
    int8_t count = LoadHits(i);
    // A stroke arriving between the load and the exchange makes the exchange fail and
    // reload, so the decrement always applies to the latest count.
    while (count > 0) {
        if (__atomic_compare_exchange_n(&bKeyHits[i], &count, static_cast<int8_t>(count - 1), true,
                                        __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            return 1;
    }
    return 0;
}

void ClearHits()
{
    for (int k = 0; k < 128; ++k)
        StoreHits(k, 0);
}
