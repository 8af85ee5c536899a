// The pad picture's preview: records built from page settings and their steps over a chain of
// cells, against values worked out by hand.
#include "preview/PadPreview.h"
#include "tests/preview/ReplayRandom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pexon {
namespace {

LightPreviewInputs Inputs(int nEffect, std::vector<ColorRef> colours = {}, int nSpeed = 1, int nBrightness = 256,
                          int nDirection = 3) {
    return {.effect = nEffect, .colours = std::move(colours), .speed = nSpeed, .brightness = nBrightness,
            .direction = nDirection};
}

// A chain of 60 cells: 20 along the top, 10 down the left, 20 along the bottom, 10 up the right.
struct PadFixture : ::testing::Test {
    test::CReplayRandom random{{0, 1, 2, 3, 4, 5, 6}};
    CPadPreview preview{60, {20, 10, 20, 10}, random};

    void Start(const LightPreviewInputs& in) { preview.SetRecord(BuildPadPreview(in)); }
    std::vector<int> Levels() const { return preview.Canvas().level; }
};

TEST(PadBrightness, ThreeStepsThenFull) {
    EXPECT_EQ(PadBrightnessFactor(32), 2);
    EXPECT_EQ(PadBrightnessFactor(80), 5);
    EXPECT_EQ(PadBrightnessFactor(112), 8);
    EXPECT_EQ(PadBrightnessFactor(256), 10);
    EXPECT_EQ(PadBrightnessFactor(33), 10);
}

TEST_F(PadFixture, StaticAtFullBrightnessIsUnscaled) {
    Start(Inputs(1, {0x123456}, 1, 256));
    preview.Step();
    EXPECT_EQ(preview.CellColour(0), 0x123456u);
    EXPECT_EQ(preview.CellColour(59), 0x123456u);
    Start(Inputs(1, {0x123456}, 1, 80));
    preview.Step();
    EXPECT_EQ(preview.CellColour(30), 0x091A2Bu);  // each channel · 5/10
    EXPECT_EQ(preview.CellColour(60), 0u) << "no cell 60";
}

TEST_F(PadFixture, RecordTypesAndPeriods) {
    struct Row {
        int effect, speed, type, interval;
    };
    const Row rows[] = {
        {0, 1, 11, 70},  {1, 1, 1, 0},     {2, 1, 5, 70},   {2, 2, 5, 50},  {2, 3, 5, 40},   {3, 1, 3, 70},
        {4, 1, 7, 1000}, {4, 2, 7, 500},   {4, 3, 7, 300},  {5, 1, 2, 200}, {5, 3, 2, 30},   {6, 2, 10, 80},
        {7, 1, 9, 70},   {8, 1, 8, 1000},  {8, 3, 8, 200},  {8, 2, 8, 500}, {9, 1, 12, 800}, {9, 2, 12, 400},
        {9, 3, 12, 300}, {10, 1, 0, 0},    {-1, 1, 0, 0},
    };
    for (const Row& row : rows) {
        const PadPreviewRecord record = BuildPadPreview(Inputs(row.effect, {0xFF}, row.speed));
        EXPECT_EQ(PadPreviewType(record.effect), row.type) << row.effect << " at speed " << row.speed;
        EXPECT_EQ(record.interval, row.interval) << row.effect << " at speed " << row.speed;
    }
}

TEST_F(PadFixture, FlashingSequenceShowsEachColourThenBlack) {
    Start(Inputs(9, {}, 1));
    const ColorRef expected[] = {0x0000FF, 0, 0x00FF00, 0, 0xFF0000, 0, 0x0080FF, 0,
                                 0xFF00FF, 0, 0xFFFF00, 0, 0xFFFFFF, 0, 0x0000FF};
    for (ColorRef c : expected) {
        preview.Step();
        EXPECT_EQ(preview.CellColour(0), c);
        EXPECT_EQ(preview.CellColour(45), c);
    }
}

TEST_F(PadFixture, RainbowFillAndRotationBothWays) {
    Start(Inputs(2, {}, 1, 256, 3));  // step 8
    EXPECT_EQ(preview.Canvas().table[0], 0x0000FFu);
    // Cell 15 of 60: segment 60/7 = 8.57, i = 1, 6 of 8 steps from green to blue:
    // green 255 − 255/8·6 = 63.75, blue 191.25.
    EXPECT_EQ(preview.Canvas().table[15], 0xBF3F00u);
    preview.Step();
    EXPECT_EQ(preview.Canvas().index[0], 8);
    EXPECT_EQ(preview.Canvas().index[55], 11) << "63 wraps to 63 − 60 + 8";
    EXPECT_EQ(preview.CellColour(7), preview.Canvas().table[15]);

    Start(Inputs(2, {}, 1, 256, 4));
    preview.Step();
    EXPECT_EQ(preview.Canvas().index[3], 47) << "−5 wraps to −5 − 8 + 60";
    EXPECT_EQ(preview.Canvas().index[20], 12);
}

TEST(PadPreview, ShortChainsStayInsideTheChainAndTheTable) {
    test::CReplayRandom random({3});
    for (int n : {0, 1, 5, 20}) {
        CPadPreview preview(n, {n, 0, 0, 0}, random);
        for (int e = 0; e <= 10; ++e) {
            preview.SetRecord(BuildPadPreview(Inputs(e, {0xFF}, 3, 256, e % 2 ? 3 : 4)));
            for (int i = 0; i < 30; ++i) preview.Step();
            for (int i = 0; i < n; ++i) {
                EXPECT_GE(preview.Canvas().index[std::size_t(i)], 0) << n << " cells, effect " << e;
                EXPECT_LT(preview.Canvas().index[std::size_t(i)], std::max(n, 1)) << n << " cells, effect " << e;
                EXPECT_GE(preview.Canvas().level[std::size_t(i)], 0);
                EXPECT_LE(preview.Canvas().level[std::size_t(i)], 255);
            }
        }
    }
    // Five cells through eight colours: the rainbow shows the colours it reaches.
    CPadPreview five(5, {5, 0, 0, 0}, random);
    five.SetRecord(BuildPadPreview(Inputs(2)));
    // Segments of 5/7 position: cell 3 lies in segment trunc(3/0.714) = 4, magenta.
    EXPECT_EQ(five.Canvas().table[3], 0xFF00FFu);
}

TEST_F(PadFixture, SteppingRainbowRotatesByOneColour) {
    Start(Inputs(4, {}, 1));
    preview.Step();
    EXPECT_EQ(preview.CellColour(0), 0x0000FFu);
    preview.Step();
    EXPECT_EQ(preview.CellColour(0), 0x00FF00u);
    // Cell 59: 7 of 8 steps from red (the rotated list's last) to green (its first again):
    // red 255 − 255/8·7 = 31.9, green 223.1.
    EXPECT_EQ(preview.CellColour(59), 0x00DF1Fu);
    for (int i = 0; i < 7; ++i) preview.Step();
    EXPECT_EQ(preview.CellColour(0), 0x00FF00u) << "seven steps turn the list once";
}

TEST_F(PadFixture, RandomGradientPicksDifferFromTheOneBefore) {
    test::CReplayRandom repeating({0, 0, 0, 1, 1, 2, 2, 2});
    CPadPreview pad(60, {20, 10, 20, 10}, repeating);
    pad.SetRecord(BuildPadPreview(Inputs(8, {}, 1, 256)));
    pad.Step();
    // Previous first pick black: 0 → red; then 0 repeats, 0 repeats, 1 → green; 1 repeats,
    // 2 → blue; 2 repeats, 2 repeats, then 0 → red. Q = red, green, blue, red, red.
    EXPECT_EQ(pad.CellColour(0), 0x0000FFu);
    EXPECT_EQ(pad.CellColour(15), 0x00FF00u);
    EXPECT_EQ(pad.CellColour(30), 0xFF0000u);
    EXPECT_EQ(std::get<PadRandom>(pad.Record().effect).previousFirst, 0x0000FFu);
    pad.Step();
    EXPECT_NE(pad.CellColour(0), 0x0000FFu) << "the next first pick differs from the last";
}

TEST_F(PadFixture, TwoFrontsMeetFlashForEightStepsAndRetreat) {
    Start(Inputs(7, {}, 1));  // step 10; A = cells 10..40 (31), B = 10..0 then 59..41
    EXPECT_EQ(preview.Canvas().table[0], 0x0000FFu);
    preview.Step();
    const std::vector<int> first = Levels();
    EXPECT_EQ(first[20], 0) << "the head of front A";
    EXPECT_EQ(first[19], 12);
    EXPECT_EQ(first[10], 120);
    EXPECT_EQ(first[0], 0) << "the head of front B";
    EXPECT_EQ(first[5], 60);
    EXPECT_EQ(first[30], 0);
    EXPECT_EQ(preview.CellColour(30), 0u);
    EXPECT_EQ(preview.CellColour(19), AtLevel(preview.Canvas().table[19], 12));

    auto allLit = [this] {
        const std::vector<int> levels = Levels();
        return std::all_of(levels.begin(), levels.end(), [](int n) { return n == 255; });
    };
    for (int i = 1; i < 4; ++i) preview.Step();  // pA 40 ≥ 31: they have met
    EXPECT_FALSE(allLit());
    // Both fronts stand past the ends of their paths: those places light nothing but count.
    // A's last entry (30, cell 40) is the 11th place from 40, B's last (29, cell 41) the 12th.
    EXPECT_EQ(Levels()[40], 120);
    EXPECT_EQ(Levels()[41], 132);
    for (int i = 0; i < 8; ++i) {
        preview.Step();
        EXPECT_TRUE(allLit()) << "flash step " << i;
    }
    preview.Step();
    EXPECT_FALSE(allLit()) << "the fronts retreat";
    EXPECT_EQ(std::get<PadFronts>(preview.Record().effect).posA, 30);
}

TEST_F(PadFixture, RunningLightBothWays) {
    Start(Inputs(0, {}, 1, 256, 3));  // advance 22
    preview.Step();
    const std::vector<int> levels = Levels();
    EXPECT_EQ(levels[2], 26);
    EXPECT_EQ(levels[31], 250);
    EXPECT_EQ(levels[32], 255);
    EXPECT_EQ(levels[34], 254);
    // 15 pairs (pair counter 0..28 < 30) light cells 32..61: cells 0 and 1 get 255 − 14.
    EXPECT_EQ(levels[0], 241);
    EXPECT_EQ(std::get<PadRunning>(preview.Record().effect).start, 16) << "0 − 22 wraps to −44 + 60";
    EXPECT_EQ(preview.CellColour(2), AtLevel(preview.Canvas().table[2], 26));

    Start(Inputs(0, {}, 3, 256, 4));  // advance 42, backwards from 59
    preview.Step();
    const std::vector<int> back = Levels();
    // The head's first pair (59, 58) at 50 is written over by the run's last pair, wrapped.
    EXPECT_EQ(back[59], 241);
    EXPECT_EQ(back[58], 241);
    EXPECT_EQ(back[57], 63);
    EXPECT_EQ(back[56], 63);
    EXPECT_EQ(back[28], 245);
    EXPECT_EQ(std::get<PadRunning>(preview.Record().effect).start, 23) << "59 + 42 = 101 wraps to 101 + 42 − 60 = 83, kept inside: 23";
}

TEST_F(PadFixture, FivePointsWanderAlongTheRainbow) {
    Start(Inputs(6, {}, 2));  // advance 4, points at 0, 12, 24, 36, 0
    preview.Step();
    EXPECT_EQ(preview.CellColour(0), 0x0000FFu);
    EXPECT_EQ(std::get<PadFivePoint>(preview.Record().effect).position, (std::array<int, 5>{4, 16, 28, 40, 4}));
    for (int i = 0; i < 14; ++i) preview.Step();
    EXPECT_EQ(std::get<PadFivePoint>(preview.Record().effect).position[0], 0) << "60 reached: back to 0";
}

TEST_F(PadFixture, BreathingAndCycleLightTheWholeBorder) {
    Start(Inputs(3, {0x0000FF}, 1));
    preview.Step();
    EXPECT_EQ(preview.CellColour(0), 0x0000FAu);  // 255 at level 250
    EXPECT_EQ(preview.CellColour(59), 0x0000FAu);
    Start(Inputs(5, {}, 1));
    preview.Step();
    EXPECT_EQ(preview.CellColour(10), 0x0000FFu);
}

}  // namespace
}  // namespace pexon
