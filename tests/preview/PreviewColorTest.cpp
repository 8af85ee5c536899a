// The shared colour arithmetic against values worked out by hand.
#include "preview/PreviewColor.h"
#include "tests/preview/ReplayRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace pexon {
namespace {

// The mouse's default colours with the first one appended.
constexpr std::array<ColorRef, 8> kMouseRing = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080,
                                                0x6A03FA, 0x03C6FA, 0xFFFFFF, 0x0000FF};

TEST(ScaleColor, ScalesEachChannelInTenths) {
    EXPECT_EQ(ScaleColor(0x0000FF, 9), 0x0000E5u);  // 255·9/10 = 229
    EXPECT_EQ(ScaleColor(0x0000FF, 10), 0x0000FFu);
    EXPECT_EQ(ScaleColor(0x804020, 5), 0x402010u);
    EXPECT_EQ(ScaleColor(0x030303, 3), 0u);  // 3·3/10 = 0
    EXPECT_EQ(ScaleColor(0, 9), 0u);
    EXPECT_EQ(ScaleColor(0xFFFFFF, -4), 0u);
    EXPECT_EQ(ScaleColor(0x0000FF, 12), 0x0000FFu);  // 306 held at full brightness
}

TEST(BlendColor, StepsFromOneColourToTheOther) {
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 10, 0), 0x0000FFu);
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 10, 10), 0xFF0000u);
    // red 255 − 25.5·3 = 178.5 → 178, blue 25.5·3 = 76.5 → 76
    EXPECT_EQ(BlendColor(0x0000FF, 0xFF0000, 10, 3), 0x4C00B2u);
    // No steps: the first colour, no division by zero.
    EXPECT_EQ(BlendColor(0x123456, 0xFFFFFF, 0, 5), 0x123456u);
}

TEST(GradientColor, StartMiddleAndEnd) {
    const std::array<ColorRef, 2> redToBlack = {0x0000FF, 0};
    EXPECT_EQ(GradientColor(redToBlack, 420, 0), 0x0000FFu);
    EXPECT_EQ(GradientColor(redToBlack, 420, 210), 0x00007Fu);  // 255 − 127.5
    EXPECT_EQ(GradientColor(redToBlack, 420, 420), 0u);

    // The mouse's colour cycle: 200 positions, segments of 200/7 = 28.57 (28 steps).
    EXPECT_EQ(GradientColor(kMouseRing, 200, 0), 0x0000FFu);
    // p = 100: segment 3 (0xFF0080 → 0x6A03FA), 14 of 28 steps:
    // red 128 + 122/28·14 = 189, green 0 + 3/28·14 = 1.5 → 1, blue 255 − 149/28·14 = 180.5 → 180.
    EXPECT_EQ(GradientColor(kMouseRing, 200, 100), 0xB401BDu);
    EXPECT_EQ(GradientColor(kMouseRing, 200, 200), 0x0000FFu);
    // p = 29: segment 1 starts at 28.57, 0 steps in → its first colour.
    EXPECT_EQ(GradientColor(kMouseRing, 200, 29), 0xFF0000u);
}

TEST(GradientColor, PositionsPastTheListTakeTheLastColour) {
    const std::array<ColorRef, 7> rotated = {0x111111, 0x222222, 0x333333, 0x444444,
                                             0x555555, 0x666666, 0x777777};
    for (int p : {421, 423, 435, 10000}) EXPECT_EQ(GradientColor(rotated, 420, p), 0x777777u) << p;
    EXPECT_EQ(GradientColor(rotated, 420, -3), 0x111111u);
}

TEST(GradientColor, ChainShorterThanTheListDoesNotDivideByZero) {
    // A pad chain of 5 cells through 8 colours: segments of 5/7 position, no whole step each.
    // Cell 3 lies in segment trunc(3/0.714) = 4.
    EXPECT_EQ(GradientColor(kMouseRing, 5, 3), 0x6A03FAu);
    EXPECT_EQ(GradientColor(kMouseRing, 5, 0), 0x0000FFu);
    EXPECT_EQ(GradientColor(kMouseRing, 5, 5), 0x0000FFu);
    EXPECT_EQ(GradientColor(kMouseRing, 0, 0), 0x0000FFu);
    EXPECT_EQ(GradientColor(std::span<const ColorRef>(), 100, 50), 0u);
    const std::array<ColorRef, 1> one = {0x00FF00};
    EXPECT_EQ(GradientColor(one, 100, 50), 0x00FF00u);
}

// A 3×3 picture under one light colour, the mask rising from 0 to 255 across it.
TEST(BlendPixel, ThreeByThreeUnderTheMask) {
    const ColorRef light = 0x0000FF;                                 // red
    const std::array<ColorRef, 3> picture = {0x00FF00, 0x808080, 0};  // green, grey, black
    const std::array<std::uint8_t, 3> mask = {1, 128, 255};
    // Row = picture pixel, column = mask value; worked out as (c·a + p·(255 − a)) / 255.
    const ColorRef want[3][3] = {
        // grey row: red a=1: (255 + 128·254)/255 = 128.49 → 128, others 128·254/255 = 127.49 → 127
        //           a=128: (255·128 + 128·127)/255 = 191.75 → 191; others 128·127/255 = 63.75 → 63
        {0x00FE01, 0x007F80, 0x0000FF},
        {0x7F7F80, 0x3F3FBF, 0x0000FF},
        {0x000001, 0x000080, 0x0000FF},
    };
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t col = 0; col < 3; ++col) {
            EXPECT_EQ(BlendPixel(light, picture[row], mask[col]), want[row][col]) << row << "," << col;
        }
    }
    EXPECT_EQ(BlendPixel(light, 0x123456, 0), 0x123456u);
}

TEST(PreviewRandom, PicksByRemainderAndRedrawsARepeat) {
    const std::array<ColorRef, 4> palette = {0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF};
    test::CReplayRandom random({5, 9, 2});
    EXPECT_EQ(random.Pick(palette), 0x00FF00u);                // 5 mod 4 = 1
    EXPECT_EQ(random.PickOther(palette, 0x00FF00), 0xFF0000u);  // 9 → 1 repeats, 2 differs
}

TEST(PreviewRandom, AStuckSourceStillGivesAnotherColour) {
    const std::array<ColorRef, 3> palette = {0x0000FF, 0x00FF00, 0xFF0000};
    test::CReplayRandom random({0});
    EXPECT_EQ(random.PickOther(palette, 0x0000FF), 0x00FF00u);
    const std::array<ColorRef, 2> same = {0x0000FF, 0x0000FF};
    EXPECT_EQ(random.PickOther(same, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(random.Pick(std::span<const ColorRef>()), 0u);
}

}  // namespace
}  // namespace pexon
