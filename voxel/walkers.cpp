// The eight walkers: one routine per direction quadrant and depth recording, generated
// from one template so the inner loops hold no direction tests.
#include "voxel/walkers.h"

#include "voxel/map.h"

int32_t nObserverHeight = 0;
int32_t nHorizont = 0;
std::array<int32_t, RAY_ENTRIES> hValueTab{};
std::array<uint8_t, RAY_ENTRIES> cValueTab{};
std::array<int32_t, RAY_ENTRIES> zValueTab{};

namespace {
// 32-bit two's complement arithmetic, as the walk is defined.
inline int32_t Add32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t Sub32(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Row of a height difference (cell value - eye) seen at distance dist (always >= 1).
inline int32_t Project(int32_t diff, int32_t dist, int32_t horizon)
{
    const int32_t scaled = static_cast<int32_t>(static_cast<uint32_t>(diff) << 9);
    return Add32(scaled / dist, horizon);
}

// One ray: sx and sy are the index steps across lines of constant x and constant y.
// Distances: v to the next line of constant x, h to the next line of constant y.
template <int32_t SX, int32_t SY, bool DEPTH>
void Walk(int32_t n, int32_t map_offset, int32_t h, int32_t h_inc, int32_t v, int32_t v_inc)
{
    const uint16_t* const cells = map.data();
    int32_t* const hTab = hValueTab.data();
    uint8_t* const cTab = cValueTab.data();
    int32_t* const zTab = zValueTab.data();
    const int32_t eye = nObserverHeight;
    const int32_t horizon = nHorizont;
    uint32_t m = static_cast<uint32_t>(map_offset) & MAP_MASK;
    int32_t k = n;

    // Crosses the nearer grid line; a tie crosses the line of constant y.
    auto advance = [&] {
        const bool xLine = v < h;
        m = (m + static_cast<uint32_t>(xLine ? SX : SY)) & MAP_MASK;
        v = xLine ? Add32(v, v_inc) : v;
        h = xLine ? h : Add32(h, h_inc);
    };
    auto endFull = [&] {
        hTab[k] = 200;
        hTab[k - 1] = END_MARKER;
    };

    // The eye's cell and the next one are never drawn.
    advance();
    advance();

    // Below the eye: each cell projected where the ray leaves it (its far edge).
    int32_t diff;
    for (;;) {
        const uint32_t c = cells[m];
        cTab[k] = static_cast<uint8_t>(c);
        diff = Sub32(static_cast<int32_t>(c), eye);
        if (diff >= 0)
            break;
        const int32_t leave = v < h ? v : h;
        hTab[k] = Project(diff, leave, horizon);
        if constexpr (DEPTH)
            zTab[k] = leave;
        advance();
        if (--k == 0) {
            hTab[0] = END_MARKER;
            return;
        }
    }

    // The first cell at or above the eye, projected where the ray entered it.
    {
        const int32_t vEnter = Sub32(v, v_inc);
        const int32_t hEnter = Sub32(h, h_inc);
        const int32_t enter = vEnter < hEnter ? hEnter : vEnter;
        if constexpr (DEPTH)
            zTab[k] = enter;
        const int32_t row = Project(diff, enter, horizon);
        if (row > 200) {
            endFull();
            return;
        }
        hTab[k] = row;
        if (--k == 0) {
            hTab[0] = END_MARKER;
            return;
        }
    }

    // From then on every cell is projected at its entry distance; a cell lower than the
    // highest one of this phase repeats the last row without a division.
    uint32_t largest = 0;
    int32_t lastRow = 0;
    for (;;) {
        const int32_t enter = v < h ? v : h;
        advance();
        const uint32_t c = cells[m];
        if (c < largest) {
            hTab[k] = lastRow;
        } else {
            largest = c;
            cTab[k] = static_cast<uint8_t>(c);
            const int32_t row = Project(Sub32(static_cast<int32_t>(c), eye), enter, horizon);
            if constexpr (DEPTH)
                zTab[k] = enter;
            lastRow = row;
            if (row > 200) {
                endFull();
                return;
            }
            hTab[k] = row;
        }
        if (--k == 0) {
            hTab[0] = END_MARKER;
            return;
        }
    }
}
}  // namespace

void Quad1(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<-1, -512, false>(n, mo, hd, hi, vd, vi);
}
void Quad2(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<+1, -512, false>(n, mo, hd, hi, vd, vi);
}
void Quad3(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<-1, +512, false>(n, mo, hd, hi, vd, vi);
}
void Quad4(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<+1, +512, false>(n, mo, hd, hi, vd, vi);
}
void ZQuad1(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<-1, -512, true>(n, mo, hd, hi, vd, vi);
}
void ZQuad2(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<+1, -512, true>(n, mo, hd, hi, vd, vi);
}
void ZQuad3(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<-1, +512, true>(n, mo, hd, hi, vd, vi);
}
void ZQuad4(int32_t n, int32_t mo, int32_t hd, int32_t hi, int32_t vd, int32_t vi)
{
    Walk<+1, +512, true>(n, mo, hd, hi, vd, vi);
}

const std::array<Walker, 4> fn_tab = {Quad1, Quad2, Quad3, Quad4};
const std::array<Walker, 4> fnz_tab = {ZQuad1, ZQuad2, ZQuad3, ZQuad4};
