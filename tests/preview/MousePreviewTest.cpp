// The mouse picture's preview: records built from page settings and their steps, against
// values worked out by hand.
#include "preview/MousePreview.h"

#include <gtest/gtest.h>

namespace pexon {
namespace {

// Builds the settings a preview takes from a page; speed 1, brightness 256 and direction 1 are
// defaults, so each test names only what it varies.
LightPreviewInputs Inputs(int nEffect, std::vector<ColorRef> colours = {}, int nSpeed = 1, int nBrightness = 256,
                          int nDirection = 1) {
    return {.effect = nEffect, .colours = std::move(colours), .speed = nSpeed, .brightness = nBrightness,
            .direction = nDirection};
}

// Returns a preview loaded with the record built from these settings; no step has run yet, so
// tests call Step before they read any colour.
CMousePreview Started(const LightPreviewInputs& in) {
    CMousePreview preview;
    preview.SetRecord(BuildMousePreview(in));
    return preview;
}

// Values 5 to 117, spaced 16 apart, give factors 1 to 8; 133 and above, and values off that grid
// such as 0 and 6, all give 9.
TEST(MouseBrightness, EightStepsThenNine) {
    const int values[] = {5, 21, 37, 53, 69, 85, 101, 117};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(MouseBrightnessFactor(values[i]), i + 1) << values[i];
    for (int v : {133, 256, 0, 6, 300}) EXPECT_EQ(MouseBrightnessFactor(v), 9) << v;
}

// Brightness 133 and 256 both give factor 9, so red 255 becomes 255·9/10 = 229.5, truncated to 229
// = 0xE5.
TEST(MousePreview, StaticRedAtTheTopBrightnessShowsE5) {
    for (int nBrightness : {133, 256}) {
        CMousePreview preview = Started(Inputs(1, {0x0000FF}, 1, nBrightness));
        EXPECT_EQ(preview.Interval(), 0);
        preview.Step();
        EXPECT_EQ(preview.ColourOfRow(0), 0x0000E5u);
        EXPECT_EQ(preview.ColourOfRow(400), 0x0000E5u) << "one colour for the whole mouse";
    }
    // Brightness 21 is the second value on the grid, so it gives factor 2.
    CMousePreview dim = Started(Inputs(1, {0x0000FF}, 1, 21));
    dim.Step();
    EXPECT_EQ(dim.ColourOfRow(0), 0x000033u);  // 255·2/10 = 51
}

// These effect numbers, including the out-of-range −1 and 99, map to type 0: the record has no
// interval, the preview reports no tint, and row 0 stays black after a step.
TEST(MousePreview, EffectsWithoutAPreviewTintNothing) {
    for (int e : {5, 7, 11, 12, -1, 99}) {
        const MousePreviewRecord record = BuildMousePreview(Inputs(e, {0x0000FF}));
        EXPECT_EQ(MousePreviewType(record.effect), 0) << e;
        EXPECT_EQ(record.interval, 0);
        CMousePreview preview = Started(Inputs(e, {0x0000FF}));
        preview.Step();
        EXPECT_FALSE(preview.Tints());
        EXPECT_EQ(preview.ColourOfRow(0), 0u);
    }
}

// Each row gives the effect and speed fed in, then the expected record type and interval; speed 0
// gives interval 0 for effect 2 but 500 for effect 9.
TEST(MousePreview, RecordTypesAndPeriods) {
    struct Row {
        int effect, speed, type, interval;
    };
    const Row rows[] = {
        {0, 1, 5, 20},   {1, 1, 1, 0},    {2, 1, 3, 70},   {2, 2, 3, 50},   {2, 3, 3, 30},   {2, 0, 3, 0},
        {3, 2, 8, 18},   {4, 1, 2, 200},  {4, 2, 2, 100},  {4, 3, 2, 30},   {6, 1, 4, 350},  {6, 2, 4, 250},
        {6, 3, 4, 150},  {8, 3, 5, 20},   {9, 1, 9, 600},  {9, 2, 9, 400},  {9, 3, 9, 150},  {9, 0, 9, 500},
        {10, 1, 8, 18},
    };
    for (const Row& row : rows) {
        // A single red swatch is enough, because only the effect and the speed change the type and
        // the interval.
        const MousePreviewRecord record = BuildMousePreview(Inputs(row.effect, {0xFF}, row.speed));
        EXPECT_EQ(MousePreviewType(record.effect), row.type) << row.effect << " at speed " << row.speed;
        EXPECT_EQ(record.interval, row.interval) << row.effect << " at speed " << row.speed;
    }
}

// At speed 1 the level falls from 255 in steps of 5, so 47 steps reach 255 − 47·5 = 20. Step 48
// turns it upward, and step 94 brings it back to 255 with bRising already false.
TEST(MousePreview, BreathingOneColourTakes94Steps) {
    CMousePreview preview = Started(Inputs(2, {0x00FF00}, 1));
    // std::get throws std::bad_variant_access if the record holds any other effect, so this also
    // checks that effect 2 built a breathing light.
    auto level = [&preview] { return std::get<BreathingLight>(preview.Record().effect).level; };
    for (int i = 0; i < 47; ++i) preview.Step();
    EXPECT_EQ(level(), 20);
    preview.Step();
    EXPECT_EQ(level(), 25) << "rising again";
    for (int i = 48; i < 94; ++i) preview.Step();
    EXPECT_EQ(level(), 255);
    EXPECT_FALSE(std::get<BreathingLight>(preview.Record().effect).bRising);
    EXPECT_EQ(94 * preview.Interval(), 6580) << "a full breath at speed 1";
    // The tint is the colour at the level: green 255·255/255 on the last step.
    EXPECT_EQ(preview.ColourOfRow(0), 0x00FF00u);
    // At level 250 the green channel is 255·250/255 = 250 = 0xFA.
    preview.Step();  // level 250
    EXPECT_EQ(preview.ColourOfRow(7), 0x00FA00u);
}

// The colour index moves on the step after the level bottoms out, then once every 94 steps. With
// three colours, two more full breaths bring back the first colour.
TEST(MousePreview, BreathingChangesColourTheStepAfterTheBottom) {
    CMousePreview preview = Started(Inputs(2, {0x0000FF, 0x00FF00, 0xFF0000}, 2));
    for (int i = 0; i < 47; ++i) preview.Step();
    EXPECT_EQ(preview.Bands()[0], 0x0000FFu) << "the level reaches 20 still in the first colour";
    preview.Step();
    EXPECT_EQ(preview.Bands()[0], 0x00FF00u);
    for (int i = 0; i < 94; ++i) preview.Step();
    EXPECT_EQ(preview.Bands()[0], 0xFF0000u);
    for (int i = 0; i < 94; ++i) preview.Step();
    EXPECT_EQ(preview.Bands()[0], 0x0000FFu) << "back to the first colour";
}

// With an empty colour list, breathing shows black at every level.
TEST(MousePreview, BreathingWithoutColoursIsBlack) {
    CMousePreview preview = Started(Inputs(2, {}, 1));
    for (int i = 0; i < 60; ++i) preview.Step();
    EXPECT_EQ(preview.ColourOfRow(0), 0u);
}

// The cycle position runs from 0 to 199 and wraps to 0 after 200 steps. The intervals of 200 at
// speed 1 and 30 at speed 3 give the turn times of 40000 and 6000.
TEST(MousePreview, ColourCycleTurnsIn200Steps) {
    CMousePreview preview = Started(Inputs(4, {}, 1));
    preview.Step();
    EXPECT_EQ(preview.ColourOfRow(0), 0x0000FFu);
    for (int i = 1; i < 101; ++i) preview.Step();
    EXPECT_EQ(preview.ColourOfRow(0), 0xB401BDu) << "position 100, between 0xFF0080 and 0x6A03FA";
    for (int i = 101; i < 200; ++i) preview.Step();
    EXPECT_EQ(std::get<CycleLight>(preview.Record().effect).position, 0);
    preview.Step();
    EXPECT_EQ(preview.ColourOfRow(0), 0x0000FFu);
    EXPECT_EQ(200 * BuildMousePreview(Inputs(4, {}, 1)).interval, 40000);
    EXPECT_EQ(200 * BuildMousePreview(Inputs(4, {}, 3)).interval, 6000);
}

// The alternating effect swaps between the first two swatches on each step. With one swatch, the
// second step has nothing to show and gives black.
TEST(MousePreview, AlternatingTakesTheFirstTwoSwatchesBlackBeyond) {
    CMousePreview two = Started(Inputs(6, {0x0000FF, 0x00FF00}, 1));
    two.Step();
    EXPECT_EQ(two.ColourOfRow(0), 0x0000FFu);
    two.Step();
    EXPECT_EQ(two.ColourOfRow(0), 0x00FF00u);
    two.Step();
    EXPECT_EQ(two.ColourOfRow(0), 0x0000FFu);
    CMousePreview one = Started(Inputs(6, {0x0000FF}, 1));
    one.Step();
    one.Step();
    EXPECT_EQ(one.ColourOfRow(0), 0u);
}

TEST(MousePreview, WaveStartsSpacedByDirection) {
    // Full brightness gives factor 9: red 0xE5, blue 0xE5.
    // Band 1, phase 2: segment 1000/7 = 142.857, 2 of 142 steps from 0x0000E5 to 0xE50000:
    // red 229 − 229/142·2 = 225.8 → 225, blue 229/142·2 = 3.2 → 3.
    CMousePreview up = Started(Inputs(0, {}, 2, 256, 1));
    up.Step();
    EXPECT_EQ(up.Bands()[0], 0x0000E5u);
    EXPECT_EQ(up.Bands()[1], 0x0300E1u);
    // Each band covers three rows, so row 2 is the last row of band 0 and row 3 the first row of
    // band 1.
    EXPECT_EQ(up.ColourOfRow(3), 0x0300E1u) << "rows 3 to 5 show band 1";
    EXPECT_EQ(up.ColourOfRow(2), 0x0000E5u);
    // Row 442 falls in band 147, past the last band 145, and wraps to band 147 − 146 = 1.
    EXPECT_EQ(up.ColourOfRow(146 * 3 + 4), 0x0300E1u) << "below the last band the bands start again";
    // Direction 2 mirrors the start: band 145 takes band 0's phase and band 144 takes band 1's.
    CMousePreview down = Started(Inputs(0, {}, 2, 256, 2));
    down.Step();
    EXPECT_EQ(down.Bands()[145], 0x0000E5u);
    EXPECT_EQ(down.Bands()[144], 0x0300E1u);
}

TEST(MousePreview, WaveAtSpeedTwoRepeatsEvery100Steps) {
    CMousePreview wave = Started(Inputs(0, {}, 2));
    std::vector<std::array<ColorRef, kMouseBands>> frames;
    for (int i = 0; i < 201; ++i) {
        wave.Step();
        frames.push_back(wave.Bands());
    }
    EXPECT_EQ(frames[0], frames[100]);
    EXPECT_EQ(frames[37], frames[137]);
    EXPECT_EQ(frames[0], frames[200]);
    // Frame 50 differs from frame 0, so the wave repeats every 100 steps and not every 50.
    EXPECT_NE(frames[0], frames[50]);
    EXPECT_EQ(100 * wave.Interval(), 2000);
}

TEST(MousePreview, StripesWaveRunsThroughGreenAndBlack) {
    CMousePreview wave = Started(Inputs(8, {}, 1, 256, 1));
    wave.Step();
    EXPECT_EQ(wave.Bands()[0], 0x00E500u);
    // Band 28 has phase 112, just short of 1000/8 = 125: nearly black.
    EXPECT_LT(GreenOf(wave.Bands()[28]), 0x20);
}

TEST(MousePreview, CometHeadAndFadingTail) {
    CMousePreview comet = Started(Inputs(10, {}, 1));  // head step 2
    comet.Step();
    EXPECT_EQ(comet.Bands()[0], 0x0000E5u);
    // The band just ahead of the head is still unlit on the first step.
    EXPECT_EQ(comet.Bands()[1], 0u);
    comet.Step();
    // Head at band 2: bands 2, 1, 0 = shade(0), shade(5), shade(10); shade(5) = 229 − 229/420·5.
    EXPECT_EQ(comet.Bands()[2], 0x0000E5u);
    EXPECT_EQ(comet.Bands()[1], 0x0000E2u);
    EXPECT_EQ(comet.Bands()[0], 0x0000DFu);  // 229 − 5.45
}

TEST(MousePreview, CometBouncesOrStartsOverWithTheNextColour) {
    // Steps at most 1000 times until the comet moves past colour index 0, and returns false if it
    // never does, so the ASSERT stops the test before it reads a stuck record.
    auto runUntilNextColour = [](CMousePreview& comet) {
        for (int i = 0; i < 1000; ++i) {
            comet.Step();
            if (std::get<MouseComet>(comet.Record().effect).index != 0) return true;
        }
        return false;
    };
    CMousePreview bouncing = Started(Inputs(3, {}, 3));
    ASSERT_TRUE(runUntilNextColour(bouncing));
    const MouseComet& b = std::get<MouseComet>(bouncing.Record().effect);
    // Effect 3 bounces: when the colour changes, the head stands at the last band, 145, and runs
    // back with direction 1.
    EXPECT_EQ(b.direction, 1);
    EXPECT_EQ(b.head, 145);
    bouncing.Step();
    EXPECT_EQ(bouncing.Bands()[145], 0xE50000u) << "the second colour runs upwards";

    CMousePreview oneWay = Started(Inputs(10, {}, 3));
    ASSERT_TRUE(runUntilNextColour(oneWay));
    const MouseComet& o = std::get<MouseComet>(oneWay.Record().effect);
    // Effect 10 does not bounce: it starts over from band 0 with direction 2.
    EXPECT_EQ(o.direction, 2);
    EXPECT_EQ(o.head, 0);
}

TEST(MousePreview, ScrollingGradientGivesTheLastBandsTheLastColour) {
    CMousePreview scroll = Started(Inputs(9, {}, 1));
    scroll.Step();
    EXPECT_EQ(scroll.Bands()[0], 0x0000E5u);
    // Band 20 at position 60 of the first 70-long segment: red 229 − 229/70·60 = 32.7,
    // blue 229/70·60 = 196.3.
    EXPECT_EQ(scroll.Bands()[20], 0xC40020u);
    // The last five bands, 141 to 145, take the last colour, white, which at factor 9 is 0xE5 in
    // each channel.
    for (int b = 141; b < kMouseBands; ++b) EXPECT_EQ(scroll.Bands()[std::size_t(b)], 0xE5E5E5u) << b;
    scroll.Step();
    // Each step rotates the colour list by one place, so band 0 starts at the second colour and
    // band 145 ends at the first.
    EXPECT_EQ(scroll.Bands()[0], 0xE50000u) << "rotated by one colour";
    EXPECT_EQ(scroll.Bands()[145], 0x0000E5u);
}

}  // namespace
}  // namespace pexon
