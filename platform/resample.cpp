#include "platform/resample.h"

#include <algorithm>
#include <array>

namespace {

// One direction of the area mean: n output samples from m source samples, each a run of
// (source index, weight) whose weights add up to m. Positions are counted in 1/n of a
// source sample, so the overlaps are whole numbers.
struct Tap {
    int index, weight;
};
std::vector<std::vector<Tap>> AreaTaps(int m, int n)
{
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int64_t lo = static_cast<int64_t>(i) * m, hi = lo + m;  // output i in source units * n
        for (int j = static_cast<int>(lo / n); j < m && static_cast<int64_t>(j) * n < hi; ++j) {
            const int64_t from = std::max<int64_t>(lo, static_cast<int64_t>(j) * n);
            const int64_t to = std::min<int64_t>(hi, static_cast<int64_t>(j + 1) * n);
            if (to > from)
                taps[static_cast<size_t>(i)].push_back({j, static_cast<int>(to - from)});
        }
    }
    return taps;
}

}  // namespace

std::vector<uint32_t> ResampleArea(const uint32_t* src, int sw, int sh, int dw, int dh)
{
    const auto across = AreaTaps(sw, dw), down = AreaTaps(sh, dh);
    // Across each source row first, as sums of channel * weight (each at most 255 * sw).
    std::vector<std::array<uint32_t, 3>> rows(static_cast<size_t>(dw) * sh);
    for (int y = 0; y < sh; ++y) {
        for (int x = 0; x < dw; ++x) {
            std::array<uint32_t, 3> sum{};
            for (const Tap& t : across[static_cast<size_t>(x)]) {
                const uint32_t p = src[static_cast<size_t>(y) * sw + t.index];
                for (int c = 0; c < 3; ++c)
                    sum[c] += ((p >> (16 - 8 * c)) & 0xFF) * static_cast<uint32_t>(t.weight);
            }
            rows[static_cast<size_t>(y) * dw + x] = sum;
        }
    }
    // Then down each column; the total weight is sw * sh, rounded to the nearest value.
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
    const uint64_t total = static_cast<uint64_t>(sw) * sh;
    for (int y = 0; y < dh; ++y) {
        for (int x = 0; x < dw; ++x) {
            std::array<uint64_t, 3> sum{};
            for (const Tap& t : down[static_cast<size_t>(y)])
                for (int c = 0; c < 3; ++c)
                    sum[c] += static_cast<uint64_t>(rows[static_cast<size_t>(t.index) * dw + x][c]) *
                              static_cast<uint64_t>(t.weight);
            uint32_t p = 0;
            for (int c = 0; c < 3; ++c)
                p = p << 8 | static_cast<uint32_t>((sum[c] + total / 2) / total);
            out[static_cast<size_t>(y) * dw + x] = p;
        }
    }
    return out;
}

std::vector<uint32_t> ScaleNearest(const uint32_t* src, int sw, int sh, int dw, int dh)
{
    std::vector<uint32_t> out(static_cast<size_t>(dw) * dh);
    for (int y = 0; y < dh; ++y) {
        const int sy = static_cast<int>((static_cast<int64_t>(y) * 2 + 1) * sh / (2 * dh));
        for (int x = 0; x < dw; ++x) {
            const int sx = static_cast<int>((static_cast<int64_t>(x) * 2 + 1) * sw / (2 * dw));
            out[static_cast<size_t>(y) * dw + x] = src[static_cast<size_t>(sy) * sw + sx];
        }
    }
    return out;
}

ShotSize ScreenshotSize(int w, int h)
{
    constexpr int MIN_WIDTH = 1280;
    int width = std::max({MIN_WIDTH, w, (h * 4 + 2) / 3});
    width = (width + 3) / 4 * 4;  // a whole number of 4 x 3 blocks
    return {width, width / 4 * 3};
}
