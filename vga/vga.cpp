#include "vga/vga.h"

#include "platform/input_tap.h"
#include "platform/platform.h"

alignas(64) std::array<Page, PAGE_COUNT> pages{};
std::array<std::array<uint8_t, 3>, 256> vgaPalette{};
int visiblePage = 0;

void InitVga()
{
    for (auto& page : pages)
        for (auto& column : page)
            column.fill(0);
    visiblePage = 0;
    if (pPlatform)
        pPlatform->SetGraphicsMode(true);
}

void CloseVga()
{
    if (pPlatform)
        pPlatform->SetGraphicsMode(false);
}

void SetVisiblePage(int page)
{
    visiblePage = page & 3;
    if (pInputTap)
        pInputTap->Frame(visiblePage);
    if (pPlatform)
        pPlatform->ShowPage(visiblePage);
}

void SetColor(int c, int r, int g, int b)
{
    auto& entry = vgaPalette[static_cast<uint8_t>(c)];
    entry[0] = static_cast<uint8_t>(static_cast<uint8_t>(r) >> 2);
    entry[1] = static_cast<uint8_t>(static_cast<uint8_t>(g) >> 2);
    entry[2] = static_cast<uint8_t>(static_cast<uint8_t>(b) >> 2);
}

void ReadPageLinear(int page, uint8_t* out)
{
    const Page& p = pages[page & 3];
    for (int c = 0; c < PAIR_COUNT; ++c) {
        const uint8_t* column = reinterpret_cast<const uint8_t*>(p[c].data());
        for (int row = 0; row < SCREEN_HEIGHT; ++row) {
            uint8_t* dst = out + (SCREEN_HEIGHT - 1 - row) * SCREEN_WIDTH + 2 * c;
            dst[0] = column[2 * row];
            dst[1] = column[2 * row + 1];
        }
    }
}
