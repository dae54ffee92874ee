/*
 * Keeps the four pages, the palette and the number of the shown page, and turns page memory into
 * screen order for readers. SetPageDetail fills pageLayout, and the clearing and reading code goes
 * through that layout, so one loop serves both the paired and the single-column storage. A change
 * of detail can move the pages, so pixel pointers must be fetched again after it.
 */
#include "vga/vga.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/input_tap.h"
#include "platform/platform.h"

alignas(64) std::array<Page, PAGE_COUNT> pages{};
std::array<std::array<uint8_t, 3>, 256> vgaPalette{};
int visiblePage = 0;
CPageLayout pageLayout{1, SCREEN_WIDTH, SCREEN_HEIGHT, 1, 2 * SCREEN_HEIGHT, sizeof(Page),
                       reinterpret_cast<uint8_t*>(pages.data())};

namespace {
// The pages of the higher details, made when a detail first needs them.
std::vector<uint8_t> detailPages;

// Every pixel of the page in screen order, top row first, through map. Columns are
// taken a block at a time, so the rows of a block stay cached while they are read.
template <typename T, typename Map>
void CopyLinear(int page, T* out, Map map)
{
    constexpr int BLOCK = 16;
    const int w = PageWidth(), h = PageHeight(), stride = PageRowStride();
    const uint8_t* column[BLOCK];
    for (int x0 = 0; x0 < w; x0 += BLOCK) {
        const int n = std::min(BLOCK, w - x0);
        for (int i = 0; i < n; ++i)
            column[i] = PagePixel(page, x0 + i, 0);
        for (int row = 0; row < h; ++row) {
            // Stored row 0 is the bottom one, so it lands in the last output row: with h = 200,
            // row 0 goes to output row 199.
            T* dst = out + static_cast<size_t>(h - 1 - row) * w + x0;
            const size_t at = static_cast<size_t>(row) * stride;
            for (int i = 0; i < n; ++i)
                dst[i] = map(column[i][at]);
        }
    }
}
}  // namespace

void SetPageDetail(int n)
{
    if (n != 2 && n != 4 && n != 8)
        n = 1;
    CPageLayout l;
    l.detail = n;
    l.width = SCREEN_WIDTH * n;
    l.height = SCREEN_HEIGHT * n;
    if (n == 1) {
        l.memory = reinterpret_cast<uint8_t*>(pages.data());
    } else {
        // With a shift of 0, PagePixel adds no offset within a pair and the row stride becomes 1
        // byte.
        l.pairShift = 0;
        l.columnBytes = static_cast<size_t>(l.height);
        l.pageBytes = static_cast<size_t>(l.width) * l.height;
        // Choosing the same detail again keeps the pages and their contents; detail 2 needs 4 x
        // 640 x 400 = 1,024,000 bytes.
        if (detailPages.size() != PAGE_COUNT * l.pageBytes) {
            detailPages.assign(PAGE_COUNT * l.pageBytes, 0);
            // Must come before data() is taken, as it may reallocate.
            detailPages.shrink_to_fit();
        }
        l.memory = detailPages.data();
    }
    pageLayout = l;
}

void InitVga()
{
    std::memset(pageLayout.memory, 0, PAGE_COUNT * pageLayout.pageBytes);
    visiblePage = 0;
    pPlatform->SetGraphicsMode(true);
}

void CloseVga()
{
    pPlatform->SetGraphicsMode(false);
}

void SetVisiblePage(int page)
{
    // The mask wraps negative numbers too: 5 gives 1, -1 gives 3.
    visiblePage = page & 3;
    if (pInputTap)
        pInputTap->Frame(visiblePage);
    pPlatform->ShowPage(visiblePage);
}

void SetColor(int c, int r, int g, int b)
{
    auto& entry = vgaPalette[static_cast<uint8_t>(c)];
    // Components wrap to a byte before the shift and are not clamped: 255 gives 63, but 256 gives
    // 0.
    entry[0] = static_cast<uint8_t>(static_cast<uint8_t>(r) >> 2);
    entry[1] = static_cast<uint8_t>(static_cast<uint8_t>(g) >> 2);
    entry[2] = static_cast<uint8_t>(static_cast<uint8_t>(b) >> 2);
}

void ReadPageLinear(int page, uint8_t* out)
{
    CopyLinear(page, out, [](uint8_t v) { return v; });
}

void ReadPageRgb(int page, const std::array<uint32_t, 256>& lut, uint32_t* out)
{
    CopyLinear(page, out, [&lut](uint8_t v) { return lut[v]; });
}
