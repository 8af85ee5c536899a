// Steps of the keyboard preview on a keyboard of its own (CKbLights keyed with a test's codes),
// checked against values worked out by hand: the static and breathing alphas, the colour cycle,
// the trail at position 3 and its end, the first frames, the ring wave's hold and blend, keys a
// keyboard lacks, the rain's first drops and the twinkle with and without keys.
#include "preview/KeyboardStepper.h"
#include "preview/KeyboardTables.h"
#include "tests/preview/ReplayRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pexon::test {
namespace {

// A ColorRef keeps red in its low byte and blue in its high byte.
constexpr ColorRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Every preview is built with 15 effects. An effect without a record fails the expectation and
// gives a default record, so the test goes on.
KeyboardPreview Build(int e, int b, int s, ColorRef c = kRed, int o = 0, int d = 1) {
    auto rec = BuildKeyboardPreview(KeyboardPreviewInputs{e, b, s, c, o, d, 15});
    EXPECT_TRUE(rec.has_value());
    return rec.value_or(KeyboardPreview{});
}

// A keyboard whose cell n carries codes[n].
CKbLights Keyboard(const std::vector<int>& codes) {
    CKbLights lights;
    lights.SetKeys(codes);
    return lights;
}

// The cells that are lit, in index order.
std::vector<int> LitCells(const CKbLights& lights) {
    std::vector<int> lit;
    // All kKbPreviewCells cells are scanned, not only those with keys, so a light outside the keys
    // would show up.
    for (int n = 0; n < kKbPreviewCells; ++n) {
        if (lights[n].colour != 0) lit.push_back(n);
    }
    return lit;
}

class KeyboardStepper : public testing::Test {
protected:
    // Start as the picture does, then make `nSteps` steps.
    void Run(KeyboardPreview& rec, CKbLights& lights, int nSteps, bool bStart = true) {
        // With bStart false the run goes on from the current state of rec and lights, as the later
        // parts of a test need.
        if (bStart) StartKeyboardPreview(rec, lights);
        for (int i = 0; i < nSteps; ++i) ASSERT_TRUE(StepKeyboardPreview(rec, lights, random));
    }
    // Replays these numbers in order; Drawn() gives how many have been taken so far.
    CReplayRandom random{{7, 3, 12, 5, 1, 0, 9, 2}};
};

TEST_F(KeyboardStepper, StaticLightsTheKeysOnlyAtAlpha200) {
    CKbLights lights = Keyboard(std::vector<int>(100, 65));
    KeyboardPreview rec = Build(0, 1, 1, 0x32C8FA);
    Run(rec, lights, 1);
    for (int n = 0; n < 100; ++n) {
        // 0x145064 is 0x32C8FA at four tenths: red 250 to 100, green 200 to 80, blue 50 to 20.
        ASSERT_EQ(lights[n].colour, 0x145064u) << n;
        ASSERT_EQ(lights[n].alpha, 200) << n;
    }
    EXPECT_EQ(lights[100].colour, 0u) << "cells past the keys stay unlit";
}

TEST_F(KeyboardStepper, RandomStaticColoursAreDrawnOnceAndNeverRepeatTheKeyBefore) {
    CKbLights lights = Keyboard(std::vector<int>(140, 65));
    // Brightness 4 gives factor 8, and o = 1 asks for random colours.
    KeyboardPreview rec = Build(0, 4, 1, kRed, 1);  // factor 8
    Run(rec, lights, 1);
    // The six colours at eight tenths, 255 × 8 / 10 = 204 = 0xCC.
    const ColorRef kScaled[] = {0x0000CC, 0x00CC00, 0xCC0000, 0xCC00CC, 0x00CCCC, 0xCCCCCC};
    for (int n = 0; n < 140; ++n) {
        ASSERT_NE(std::find(std::begin(kScaled), std::end(kScaled), lights[n].colour), std::end(kScaled)) << n;
        if (n > 0) {
            ASSERT_NE(lights[n].colour, lights[n - 1].colour) << n;
        }
    }
    // The first pick is 7 mod 6: green at eight tenths.
    EXPECT_EQ(lights[0].colour, 0x00CC00u);
    const std::size_t nDrawn = random.Drawn();
    const ColorRef first = lights[0].colour;
    // A second step without a new start must not draw again.
    Run(rec, lights, 1, false);
    EXPECT_EQ(random.Drawn(), nDrawn) << "kept, not drawn again";
    EXPECT_EQ(lights[0].colour, first);
}

TEST_F(KeyboardStepper, BreathingFallsByTwoFromItsHighestAlphaAndTurnsBelowTheLowest) {
    CKbLights lights = Keyboard({65, 66, 67});
    KeyboardPreview rec = Build(1, 1, 1, kGreen);  // alphas 5 .. 50
    StartKeyboardPreview(rec, lights);
    EXPECT_EQ(lights[0].alpha, 50) << "starts at the highest alpha";
    // Cell 140, far past the three keys, also gets the starting alpha.
    EXPECT_EQ(lights[140].alpha, 50);
    Run(rec, lights, 1, false);
    EXPECT_EQ(lights[0].alpha, 48);
    EXPECT_EQ(lights[2].colour, kGreen);
    Run(rec, lights, 22, false);
    // 50 − 2 × 23 = 4 is below the lowest alpha of 5, so the direction turns to rising.
    EXPECT_EQ(lights[0].alpha, 4) << "23 steps down";
    EXPECT_TRUE(std::get<KbBreathingFx>(rec.fx).bRising);
    Run(rec, lights, 1, false);
    EXPECT_EQ(lights[0].alpha, 6);
    Run(rec, lights, 23, false);
    // 6 + 2 × 23 = 52 passes the highest alpha of 50, so the direction turns to falling and the
    // next step gives 50.
    EXPECT_EQ(lights[1].alpha, 52) << "23 more steps up, past the highest";
    EXPECT_FALSE(std::get<KbBreathingFx>(rec.fx).bRising);
    Run(rec, lights, 1, false);
    EXPECT_EQ(lights[1].alpha, 50);
}

TEST_F(KeyboardStepper, BreathingWithTwoColoursChangesColourAfterTheLowPoint) {
    CKbLights lights = Keyboard({65, 66});
    KeyboardPreview rec = Build(1, 1, 1, kRed);
    auto& fx = std::get<KbBreathingFx>(rec.fx);
    // The record is edited by hand so that it holds two colours.
    fx.list[1] = kBlue;
    fx.nCount = 2;
    // 23 steps reach alpha 4, the low point; the change of colour waits for the step after.
    Run(rec, lights, 23);
    EXPECT_EQ(lights[0].colour, kRed) << "the step that reaches the low point still shows red";
    Run(rec, lights, 1, false);
    EXPECT_EQ(lights[0].colour, kBlue);
}

TEST_F(KeyboardStepper, RandomBreathingDrawsEachKeyOnceAndKeepsIt) {
    CKbLights lights = Keyboard({65, 66, 67, 68, 69});
    KeyboardPreview rec = Build(1, 2, 1, kRed, 1);
    Run(rec, lights, 1);
    // Draws 7, 3 (magenta again: redrawn) 12, 5, 1 (green again: redrawn) 0, 9 of the four
    // colours, each key's differing from the key before.
    const std::vector<ColorRef> want = {0xFF00FF, kRed, kGreen, kRed, kGreen};
    // Each key's colour differs from the key before, and 30 more steps leave every colour as it
    // was.
    for (int n = 0; n < 5; ++n) EXPECT_EQ(lights[n].colour, want[std::size_t(n)]) << n;
    Run(rec, lights, 30, false);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(lights[n].colour, want[std::size_t(n)]) << n;
}

TEST_F(KeyboardStepper, ColourCycleRunsTheGradientIn200Steps) {
    CKbLights lights = Keyboard({65, 66, 67});
    KeyboardPreview rec = Build(2, 3, 1);  // alpha 150
    Run(rec, lights, 1);
    EXPECT_EQ(lights[0].colour, kRed);
    EXPECT_EQ(lights[0].alpha, 150);
    Run(rec, lights, 1, false);
    // Red to green in 40 steps: 255 − 6.375 = 248.6 and 6.375.
    EXPECT_EQ(lights[2].colour, 0x0006F8u);
    // The first step shows step 0, so after 41 steps step 40 shows pure green.
    Run(rec, lights, 39, false);
    EXPECT_EQ(lights[1].colour, kGreen) << "step 40";
    Run(rec, lights, 159, false);
    // Step 199: orange to red, 39 of 40: green 128 − 3.2 × 39 = 3.2.
    EXPECT_EQ(lights[0].colour, 0x0003FFu);
    // Step 200 wraps to step 0, pure red again.
    Run(rec, lights, 1, false);
    EXPECT_EQ(lights[0].colour, kRed) << "the turn starts again";
}

TEST_F(KeyboardStepper, TrailAtPosition3LightsTheFirstFourKeysOfThePath) {
    // The path's keys on cells in reverse order: path entry i is cell 104 − i.
    const KbKeyList path = KbTrailPath(1);
    // The path has 105 entries, and reversing it puts entry i in cell 104 − i.
    std::vector<int> codes(path.rbegin(), path.rend());
    CKbLights lights = Keyboard(codes);
    KeyboardPreview rec = Build(10, 1, 1, kRed);  // factor 6
    // Four steps light path entries 0 to 3, which are cells 104 down to 101, and leave nPos at 4.
    Run(rec, lights, 4);
    EXPECT_EQ(LitCells(lights), (std::vector<int>{101, 102, 103, 104}));
    // Factor 6 turns 255 into 153 = 0x99.
    for (int n : LitCells(lights)) EXPECT_EQ(lights[n].colour, 0x000099u) << n;
    EXPECT_EQ(std::get<KbTrailFx>(rec.fx).nPos, 4);

    // At the path's end twelve keys are lit; the next step starts over with one.
    std::get<KbTrailFx>(rec.fx).nPos = 104;
    // Position 104 lights entries 93 to 104, which are cells 11 down to 0: twelve keys.
    Run(rec, lights, 1, false);
    std::vector<int> tail;
    for (int n = 0; n <= 11; ++n) tail.push_back(n);
    EXPECT_EQ(LitCells(lights), tail);
    // The next step starts the trail again at entry 0, cell 104, with no keys carried over from
    // the end of the path.
    Run(rec, lights, 1, false);
    EXPECT_EQ(LitCells(lights), (std::vector<int>{104})) << "no wrap from the end to the start";
}

TEST_F(KeyboardStepper, FramesShowTheSpaceBarFirstThenThePreviousFrameDimmer) {
    CKbLights lights = Keyboard({71, 32, 86, 66, 78, 65});
    // The current frame is shown at six tenths (0x99) and the frame before at two tenths, 255 × 2
    // / 10 = 51 = 0x33.
    KeyboardPreview rec = Build(9, 1, 1, kRed);  // factor 6; the frame before at 2
    Run(rec, lights, 1);
    EXPECT_EQ(LitCells(lights), (std::vector<int>{1}));
    EXPECT_EQ(lights[1].colour, 0x000099u);
    Run(rec, lights, 1, false);
    // Frame 2 lights code 66 in cell 3 and dims the space bar in cell 1.
    EXPECT_EQ(LitCells(lights), (std::vector<int>{1, 3}));
    EXPECT_EQ(lights[3].colour, 0x000099u);
    EXPECT_EQ(lights[1].colour, 0x000033u);
    Run(rec, lights, 1, false);
    // Only the one frame before is kept dimmed: the space bar from frame 1 is already out.
    EXPECT_EQ(LitCells(lights), (std::vector<int>{0, 2, 3, 4}));
    EXPECT_EQ(lights[0].colour, 0x000099u);
    EXPECT_EQ(lights[3].colour, 0x000033u);
    // After the last frame the first comes back alone.
    std::get<KbFramesFx>(rec.fx).nFrame = 26;
    Run(rec, lights, 1, false);
    EXPECT_EQ(LitCells(lights), (std::vector<int>{1}));
    EXPECT_EQ(lights[1].colour, 0x000099u);
}

TEST_F(KeyboardStepper, RingWaveHoldsThenBlendsAndSkipsAKeyTheKeyboardLacks) {
    // Groups 0 (arrows) and 1 (Enter .. 193, here without 193) and key A of group 7.
    CKbLights lights = Keyboard({38, 40, 37, 39, 13, 163, 161, 250, 93, 65});
    // Brightness 1 gives alpha 50, and direction 1 makes group j start 291 × j ms in.
    KeyboardPreview rec = Build(4, 1, 1);  // alpha 50; group j starts 291·j ms in
    Run(rec, lights, 1);
    for (int n = 0; n < 9; ++n) {
        EXPECT_EQ(lights[n].colour, kGreen) << n;
        EXPECT_EQ(lights[n].alpha, 50) << n;
    }
    // Group 7 is 2037 ms in: the second colour (blue), blending towards magenta from step 0.
    EXPECT_EQ(lights[9].colour, kBlue);
    // Code 193 is in group 1's table but on no cell, so only the ten cells that hold keys light.
    EXPECT_EQ(LitCells(lights).size(), 10u) << "193 lights nothing";

    // Group 0 holds green for 50 ms, then blends to blue one step per 10 ms.
    Run(rec, lights, 5, false);
    EXPECT_EQ(lights[0].colour, kGreen) << "50 ms: blend step 0";
    Run(rec, lights, 1, false);
    // Blend step 1 of 100 moves 255 / 100 = 2.55 from green to blue.
    EXPECT_EQ(lights[0].colour, 0x02FC00u) << "255 − 2.55 and 2.55";
}

TEST_F(KeyboardStepper, RingWaveWalksThroughItsColoursAtTheSpeedsThatUsedToDivideByZero) {
    // Speed 0 and speeds above 100 are outside the slider's range and are paced as the nearest
    // speed in range.
    for (int s : {0, 101, 1000}) {
        CKbLights lights = Keyboard({38});
        KeyboardPreview rec = Build(4, 2, s);
        const auto& fx = std::get<KbWaveFx>(rec.fx);
        // Each step is 10 ms, so a colour lasts (hold + fade) / 10 steps; at speed 101 that is (50
        // + 10) / 10 = 6.
        const int nSpan = (fx.nHold + fx.nFade) / 10;  // steps per colour
        Run(rec, lights, 1);
        const ColorRef kList[] = {kGreen, kBlue, 0xFF00FF, kRed, 0x00FFFF};
        for (ColorRef want : kList) {
            EXPECT_EQ(lights[0].colour, want) << "speed " << s;
            Run(rec, lights, nSpan, false);
        }
        // Five spans take the key through the whole list of five colours and back to the first.
        EXPECT_EQ(lights[0].colour, kGreen) << "speed " << s << ": a full turn";
    }
}

TEST_F(KeyboardStepper, AWaveRecordWithoutTimesStepsWithoutDividing) {
    CKbLights lights = Keyboard({38, 40});
    // A hand-built record with interval 0, no hold and no blend steps, which the builder never
    // makes.
    KeyboardPreview rec{KbPreviewType::kRingWave, 0, KbWaveFx{}};
    auto& fx = std::get<KbWaveFx>(rec.fx);
    fx.list[0] = kRed;
    fx.list[1] = kBlue;
    fx.nCount = 2;
    fx.nHold = 0;
    fx.nFade = 5;
    fx.nBlendSteps = 0;
    fx.groups[0].keys = KbRingGroups()[0];
    fx.nGroups = 1;
    Run(rec, lights, 20);
    // Only checks that the steps light the key and do not stop the test.
    EXPECT_NE(lights[0].colour, 0u);
}

TEST_F(KeyboardStepper, RainStartsAllButTwoIdleColumnsAndMovesEachDropDown) {
    std::vector<int> codes;
    // The cells are laid out column after column, so every key of the rain is on the keyboard.
    for (KbKeyList column : KbRainColumns()) codes.insert(codes.end(), column.begin(), column.end());
    CKbLights lights = Keyboard(codes);
    // With the draws 0 to 19, the idle columns are chosen in order.
    CReplayRandom order({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19});
    KeyboardPreview rec = Build(12, 4, 1, kBlue);  // factor 10
    StartKeyboardPreview(rec, lights);
    ASSERT_TRUE(StepKeyboardPreview(rec, lights, order));
    EXPECT_TRUE(LitCells(lights).empty()) << "the first step only starts drops";
    const auto& fx = std::get<KbRainFx>(rec.fx);
    for (int j = 0; j < 20; ++j) EXPECT_EQ(fx.columns[std::size_t(j)].nState, 0) << j;
    // The 20 draws start columns 0 to 19, and columns 20 and 21 stay idle.
    EXPECT_EQ(fx.columns[20].nState, -1);
    EXPECT_EQ(fx.columns[21].nState, -1);

    ASSERT_TRUE(StepKeyboardPreview(rec, lights, order));
    EXPECT_EQ(LitCells(lights).size(), 20u) << "the top key of each falling column";
    // Code 27 is the top key of column 0, and code 122 is the only key of column 13.
    EXPECT_EQ(lights[lights.CellOfCode(27)].colour, kBlue);
    EXPECT_EQ(lights[lights.CellOfCode(122)].colour, kBlue);
    EXPECT_EQ(order.Drawn(), 20u) << "two idle columns start nothing";

    ASSERT_TRUE(StepKeyboardPreview(rec, lights, order));
    EXPECT_EQ(lights[lights.CellOfCode(27)].colour, 0u);
    // The drop in column 0 moves down from code 27 to code 192, and 27 goes out.
    EXPECT_EQ(lights[lights.CellOfCode(192)].colour, kBlue);
    EXPECT_EQ(lights[lights.CellOfCode(122)].colour, 0u) << "a one-key column goes out";
    EXPECT_EQ(fx.columns[13].nState, -1);
    // No draws are made in this step.
    EXPECT_EQ(order.Drawn(), 20u) << "a column that goes idle counts from the next step";

    // Idle now are columns 13, 20 and 21: one drop starts, in the first of them (the replay is
    // back at 0).
    ASSERT_TRUE(StepKeyboardPreview(rec, lights, order));
    // Exactly one draw is made, for one of the three idle columns.
    EXPECT_EQ(order.Drawn(), 21u);
    EXPECT_EQ(fx.columns[13].nState, 0);
    EXPECT_EQ(fx.columns[20].nState, -1);
}

TEST_F(KeyboardStepper, TwinkleLightsADrawnKeyAndFadesIt) {
    CKbLights lights = Keyboard(std::vector<int>(10, 65));
    // The draws 25 and 3 over ten keys pick cell 25 mod 10 = 5 and then cell 3.
    CReplayRandom draws({25, 3});
    KeyboardPreview rec = Build(11, 1, 1, kGreen);  // highest alpha 40, one less per step
    StartKeyboardPreview(rec, lights);
    ASSERT_TRUE(StepKeyboardPreview(rec, lights, draws));
    EXPECT_EQ(LitCells(lights), (std::vector<int>{5}));
    EXPECT_EQ(lights[5].colour, kGreen);
    // A key is lit at the highest alpha of 40 and loses one in the same step, so it shows 39.
    EXPECT_EQ(lights[5].alpha, 39);
    ASSERT_TRUE(StepKeyboardPreview(rec, lights, draws));
    EXPECT_EQ(LitCells(lights), (std::vector<int>{3, 5}));
    EXPECT_EQ(lights[3].alpha, 39);
    EXPECT_EQ(lights[5].alpha, 38);
}

TEST_F(KeyboardStepper, TwinkleOnAKeyboardWithoutKeysDrawsNothing) {
    CKbLights lights = Keyboard({});
    KeyboardPreview rec = Build(11, 3, 2, kGreen, 1);
    Run(rec, lights, 5);
    EXPECT_TRUE(LitCells(lights).empty());
    // With no keys no cell can be picked, so nothing is drawn from the replay.
    EXPECT_EQ(random.Drawn(), 0u);
}

// Each hand-built record below has counts, positions or times outside what the builder makes; 30
// steps of each must light only cells below KeyCount.
TEST_F(KeyboardStepper, RecordsWithFieldsOutOfRangeStayInsideTheirTables) {
    CKbLights lights = Keyboard({38, 40, 27, 32, 66});
    std::vector<KeyboardPreview> records;
    KbColourCycleFx cycle;
    cycle.nCount = 99;
    cycle.nSteps = 0;
    cycle.nStep = -4;
    records.push_back({KbPreviewType::kColourCycle, 10, cycle});
    KbBreathingFx breath;
    breath.nCount = -1;
    breath.nIndex = 50;
    records.push_back({KbPreviewType::kBreathing, 10, breath});
    KbTrailFx trail;
    trail.path = KbTrailPath(1);
    trail.nPos = -3;
    records.push_back({KbPreviewType::kTrail, 10, trail});
    KbWaveFx wave;
    wave.nCount = 40;
    wave.nHold = -5;
    wave.nFade = 30;
    wave.nBlendSteps = -2;
    wave.nGroups = 99;
    wave.groups[0] = {KbRingGroups()[0], 0, -70};
    // The ring wave record also has a negative interval.
    records.push_back({KbPreviewType::kRingWave, -10, wave});
    KbFramesFx frames;
    frames.frames = KbFrames();
    frames.nFrame = -2;
    frames.nRestart = 400;
    records.push_back({KbPreviewType::kFrames, 10, frames});
    KbRainFx rain;
    rain.nColumns = 99;
    rain.columns[0] = {KbRainColumns()[0], 1000};
    records.push_back({KbPreviewType::kRain, 10, rain});
    KbTwinkleFx twinkle;
    twinkle.nKeysPerTick = 1000;
    twinkle.nDecrement = 0;
    records.push_back({KbPreviewType::kTwinkle, 10, twinkle});
    // All the records share one keyboard, so cells left lit by one record are checked again after
    // the next.
    for (KeyboardPreview& rec : records) {
        Run(rec, lights, 30);
        for (int n : LitCells(lights)) EXPECT_LT(n, lights.KeyCount()) << int(rec.type);
    }
}

TEST_F(KeyboardStepper, TheEmptyRecordHasNothingToStep) {
    CKbLights lights = Keyboard({65});
    // Cell 0 is lit beforehand to show that starting the empty record clears it.
    lights.SetColour(0, kRed);
    KeyboardPreview rec = Build(5, 2, 1);
    StartKeyboardPreview(rec, lights);
    // Effect 5 gives the empty record, and a step reports false when there is nothing to do.
    EXPECT_FALSE(StepKeyboardPreview(rec, lights, random));
    EXPECT_TRUE(LitCells(lights).empty()) << "a handed-over record starts unlit";
}

}  // namespace
}  // namespace pexon::test
