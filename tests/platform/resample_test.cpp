#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/resample.h"

namespace {

constexpr uint32_t BLACK = 0x000000, WHITE = 0xFFFFFF;

std::vector<uint32_t> Plain(int w, int h, uint32_t colour)
{
    return std::vector<uint32_t>(static_cast<size_t>(w) * h, colour);
}

// The window sizes smaller than the 720 x 400 text screen that the game meets.
struct Size {
    int w, h;
};
constexpr Size SHRUNK[] = {{320, 240}, {640, 480}, {400, 300}, {719, 399}};

TEST(ResampleArea, NoOnePixelStrokeIsDroppedWhenShrinking)
{
    // The mean runs across, then down: one line of pixels shows either direction.
    const auto anyInk = [](const std::vector<uint32_t>& out) {
        return std::any_of(out.begin(), out.end(), [](uint32_t p) { return p != BLACK; });
    };
    for (const Size s : SHRUNK) {
        for (int x = 0; x < 720; ++x) {  // every column of the picture as a vertical stroke
            auto line = Plain(720, 1, BLACK);
            line[static_cast<size_t>(x)] = WHITE;
            ASSERT_TRUE(anyInk(ResampleArea(line.data(), 720, 1, s.w, 1))) << "column " << x << " at " << s.w;
        }
        for (int y = 0; y < 400; ++y) {  // and every row as a horizontal one
            auto line = Plain(1, 400, BLACK);
            line[static_cast<size_t>(y)] = WHITE;
            ASSERT_TRUE(anyInk(ResampleArea(line.data(), 1, 400, 1, s.h))) << "row " << y << " at " << s.h;
        }
    }
}

TEST(ResampleArea, OutputPixelsAreTheMeansOfTheirAreas)
{
    // Plain pictures stay plain at any size.
    for (const Size s : SHRUNK) {
        const auto pic = Plain(720, 400, 0x123456);
        const auto out = ResampleArea(pic.data(), 720, 400, s.w, s.h);
        EXPECT_EQ(std::set<uint32_t>(out.begin(), out.end()), std::set<uint32_t>{0x123456});
    }
    // Halving: each output pixel the mean of two by two, per channel, rounded.
    const std::vector<uint32_t> pic = {0xFF0000, 0x000000, 0x00FF00, 0x0000FF,
                                       0xFF0000, 0x000000, 0x00FF00, 0x0000FF};
    EXPECT_EQ(ResampleArea(pic.data(), 4, 2, 2, 1), (std::vector<uint32_t>{0x800000, 0x008080}));
    // The same size is the picture itself.
    EXPECT_EQ(ResampleArea(pic.data(), 4, 2, 4, 2), pic);
}

TEST(ScaleNearest, EnlargingKeepsEveryPixel)
{
    std::vector<uint32_t> pic(720 * 400);
    for (size_t i = 0; i < pic.size(); ++i)
        pic[i] = static_cast<uint32_t>(i);  // every pixel its own colour
    const auto out = ScaleNearest(pic.data(), 720, 400, 1280, 960);
    EXPECT_EQ(std::set<uint32_t>(out.begin(), out.end()).size(), pic.size());
    EXPECT_EQ(out.front(), pic.front());
    EXPECT_EQ(out.back(), pic.back());

    const std::vector<uint32_t> two = {1, 2, 3, 4};
    EXPECT_EQ(ScaleNearest(two.data(), 2, 2, 4, 2), (std::vector<uint32_t>{1, 1, 2, 2, 3, 3, 4, 4}));
}

TEST(ScreenshotSize, FourToThreeAtLeast1280AndNeverSmallerThanThePicture)
{
    const struct Case {
        int w, h, shotW, shotH;
    } cases[] = {
        {320, 200, 1280, 960},    // the flight page
        {720, 400, 1280, 960},    // the text screen
        {1280, 800, 1280, 960},   // a finer flight page
        {2560, 1600, 2560, 1920},
        {1000, 1000, 1336, 1002}, // a tall picture sets the height
    };
    for (const Case& c : cases) {
        const ShotSize s = ScreenshotSize(c.w, c.h);
        EXPECT_EQ(s.w, c.shotW) << c.w << " x " << c.h;
        EXPECT_EQ(s.h, c.shotH) << c.w << " x " << c.h;
    }
}

}  // namespace
