// The keyboard preview's records as the lighting page's settings build them: type and interval of
// every effect by speed, the brightness factor and alphas, the staggered start times of the
// waves, and the effects without a record.
#include "preview/KeyboardPreview.h"
#include "preview/KeyboardTables.h"

#include <gtest/gtest.h>

#include <optional>

namespace pexon::test {
namespace {

KeyboardPreviewInputs Inputs(int e, int b, int s, ColorRef c = 0x0000FF, int o = 0, int d = 1, int nEffectNum = 15) {
    return KeyboardPreviewInputs{e, b, s, c, o, d, nEffectNum};
}

// The record of the effect's type, taken out of what the builder gave.
template <class Fx>
Fx FxOf(const KeyboardPreviewInputs& in) {
    const auto rec = BuildKeyboardPreview(in);
    EXPECT_TRUE(rec.has_value());
    return rec ? std::get<Fx>(rec->fx) : Fx{};
}

TEST(KeyboardPreviewBuild, TypeAndIntervalOfEveryEffectBySpeed) {
    struct Row {
        int e, s;
        KbPreviewType type;
        int nInterval;
    };
    const Row rows[] = {
        {0, 1, KbPreviewType::kStatic, 300},       {0, 4, KbPreviewType::kStatic, 300},
        {1, 1, KbPreviewType::kBreathing, 25},     {1, 2, KbPreviewType::kBreathing, 16},
        {1, 3, KbPreviewType::kBreathing, 10},     {1, 4, KbPreviewType::kBreathing, 3},
        {2, 1, KbPreviewType::kColourCycle, 120},  {2, 3, KbPreviewType::kColourCycle, 100},
        {2, 5, KbPreviewType::kColourCycle, 80},   {3, 1, KbPreviewType::kColumnWave, 20},
        {3, 4, KbPreviewType::kColumnWave, 20},    {4, 1, KbPreviewType::kRingWave, 10},
        {9, 1, KbPreviewType::kFrames, 65},        {9, 3, KbPreviewType::kFrames, 40},
        {9, 4, KbPreviewType::kFrames, 35},        {10, 1, KbPreviewType::kTrail, 50},
        {10, 4, KbPreviewType::kTrail, 20},        {10, 5, KbPreviewType::kTrail, 16},
        {11, 1, KbPreviewType::kTwinkle, 20},      {12, 1, KbPreviewType::kRain, 60},
        {12, 3, KbPreviewType::kRain, 45},         {12, 4, KbPreviewType::kRain, 40},
        {5, 1, KbPreviewType::kNone, 0},           {6, 2, KbPreviewType::kNone, 0},
        {7, 1, KbPreviewType::kNone, 0},           {8, 1, KbPreviewType::kNone, 0},
        {14, 1, KbPreviewType::kNone, 0},
    };
    for (const Row& row : rows) {
        const auto rec = BuildKeyboardPreview(Inputs(row.e, 2, row.s));
        ASSERT_TRUE(rec.has_value()) << "effect " << row.e;
        EXPECT_EQ(rec->type, row.type) << "effect " << row.e << " speed " << row.s;
        EXPECT_EQ(rec->nInterval, row.nInterval) << "effect " << row.e << " speed " << row.s;
    }
}

TEST(KeyboardPreviewBuild, BrightnessZeroGivesTheEmptyRecordWhateverTheEffect) {
    for (int e : {0, 1, 2, 3, 4, 9, 10, 11, 12, 15, 16}) {
        const auto rec = BuildKeyboardPreview(Inputs(e, 0, 2));
        ASSERT_TRUE(rec.has_value()) << e;
        EXPECT_EQ(rec->type, KbPreviewType::kNone) << e;
        EXPECT_EQ(rec->nInterval, 0) << e;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(rec->fx)) << e;
    }
}

TEST(KeyboardPreviewBuild, EffectsWithoutARecordLetTheRunningPreviewGoOn) {
    // With 15 effects, 13 is the per-key effect (the empty record); 15 and 16 have none.
    EXPECT_EQ(BuildKeyboardPreview(Inputs(13, 2, 1, 0, 0, 1, 15))->type, KbPreviewType::kNone);
    EXPECT_FALSE(BuildKeyboardPreview(Inputs(15, 2, 1, 0, 0, 1, 15)).has_value());
    EXPECT_FALSE(BuildKeyboardPreview(Inputs(16, 2, 1, 0, 0, 1, 15)).has_value());
    // With 14 effects the per-key number is 12, the rain's: 13, 15 and 16 all have none.
    for (int e : {13, 15, 16}) EXPECT_FALSE(BuildKeyboardPreview(Inputs(e, 2, 1, 0, 0, 1, 14)).has_value()) << e;
    EXPECT_EQ(BuildKeyboardPreview(Inputs(12, 2, 1, 0, 0, 1, 14))->type, KbPreviewType::kRain);
}

TEST(KeyboardPreviewBuild, BrightnessFactorInTenths) {
    EXPECT_EQ(KbBrightnessFactor(1), 4);
    EXPECT_EQ(KbBrightnessFactor(2), 6);
    EXPECT_EQ(KbBrightnessFactor(3), 7);
    EXPECT_EQ(KbBrightnessFactor(4), 8);
    EXPECT_EQ(KbBrightnessFactor(9), 8);
}

TEST(KeyboardPreviewBuild, StaticLightsEveryKeyWithTheSwatchColourScaledByBrightness) {
    // 0x32C8FA is red 250, green 200, blue 50.
    const auto rec1 = BuildKeyboardPreview(Inputs(0, 1, 1, 0x32C8FA));
    const auto& fx1 = std::get<KbStaticFx>(rec1->fx);
    for (ColorRef c : fx1.colours) ASSERT_EQ(c, 0x145064u) << "four tenths: 100, 80, 20";
    const auto rec2 = BuildKeyboardPreview(Inputs(0, 2, 1, 0x32C8FA));
    EXPECT_EQ(std::get<KbStaticFx>(rec2->fx).colours[139], 0x1E7896u) << "six tenths: 150, 120, 30";
    // The colour-cycle box asks for random colours, drawn when the preview starts.
    const auto rec3 = BuildKeyboardPreview(Inputs(0, 3, 1, 0x32C8FA, 1));
    EXPECT_TRUE(std::get<KbStaticFx>(rec3->fx).bRandom);
    EXPECT_EQ(std::get<KbStaticFx>(rec3->fx).nFactor, 7);
}

TEST(KeyboardPreviewBuild, AlphasAndFactorsByBrightness) {
    struct Row {
        int b;
        int nBreathMax, nCycleAlpha, nColumnAlpha, nRingAlpha, nTwinkleMax, nTrailFactor, nRainFactor;
    };
    const Row rows[] = {
        {1, 50, 50, 30, 50, 40, 6, 4},
        {2, 100, 100, 60, 100, 100, 8, 6},
        {3, 150, 150, 100, 120, 150, 9, 7},
        {4, 200, 200, 150, 150, 220, 10, 10},  // factor 8 lights the rain at full strength
        {5, 220, 220, 160, 160, 240, 10, 10},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(FxOf<KbBreathingFx>(Inputs(1, r.b, 1)).nMaxAlpha, r.nBreathMax) << r.b;
        EXPECT_EQ(FxOf<KbBreathingFx>(Inputs(1, r.b, 1)).nMinAlpha, 5) << r.b;
        EXPECT_EQ(FxOf<KbColourCycleFx>(Inputs(2, r.b, 1)).nAlpha, r.nCycleAlpha) << r.b;
        EXPECT_EQ(FxOf<KbWaveFx>(Inputs(3, r.b, 1)).nAlpha, r.nColumnAlpha) << r.b;
        EXPECT_EQ(FxOf<KbWaveFx>(Inputs(4, r.b, 1)).nAlpha, r.nRingAlpha) << r.b;
        EXPECT_EQ(FxOf<KbTwinkleFx>(Inputs(11, r.b, 1)).nMaxAlpha, r.nTwinkleMax) << r.b;
        EXPECT_EQ(FxOf<KbTrailFx>(Inputs(10, r.b, 1)).nFactor, r.nTrailFactor) << r.b;
        EXPECT_EQ(FxOf<KbFramesFx>(Inputs(9, r.b, 1)).nFactor, r.nTrailFactor) << r.b;
        EXPECT_EQ(FxOf<KbRainFx>(Inputs(12, r.b, 1)).nFactor, r.nRainFactor) << r.b;
    }
}

TEST(KeyboardPreviewBuild, ColumnWaveTimesAndStartsBySpeedAndDirection) {
    // Speed 1: hold = fade = 600, 30 blend steps, groups 133 ms apart over a 4800 ms period.
    auto fx = FxOf<KbWaveFx>(Inputs(3, 2, 1, 0, 0, 1));
    EXPECT_EQ(fx.nCount, 4);
    EXPECT_EQ(fx.list[0], 0xFF00FFu);
    EXPECT_EQ(fx.list[3], 0xFF0000u);
    EXPECT_EQ(fx.nHold, 600);
    EXPECT_EQ(fx.nFade, 600);
    EXPECT_EQ(fx.nBlendSteps, 30);
    ASSERT_EQ(fx.nGroups, 20);
    EXPECT_EQ(fx.groups[0].nTime, 0);
    EXPECT_EQ(fx.groups[1].nTime, 133);
    EXPECT_EQ(fx.groups[19].nTime, 2527);
    EXPECT_EQ(fx.groups[19].keys.size(), 4u);
    // Speed 4 and the other direction: hold = fade = 75, 3 blend steps, 16 ms apart, group j
    // starting where group 20 - j would.
    fx = FxOf<KbWaveFx>(Inputs(3, 2, 4, 0, 0, 2));
    EXPECT_EQ(fx.nHold, 75);
    EXPECT_EQ(fx.nBlendSteps, 3);
    EXPECT_EQ(fx.groups[0].nTime, 320);
    EXPECT_EQ(fx.groups[19].nTime, 16);
}

TEST(KeyboardPreviewBuild, RingWaveTimesBySpeedStayDivisibleAtEverySpeed) {
    struct Row {
        int s;
        int nFade, nBlendSteps, nFirst, nLast;  // start of group 0 and of group 17, direction 2
    };
    const Row rows[] = {
        {1, 1000, 100, 5238, 291},  // period 5 × 1050 = 5250, 291 apart
        {2, 500, 50, 2736, 152},
        {3, 250, 25, 1494, 83},     // pace 4
        {4, 166, 16, 0, 60},        // pace 6: period 1080 = 18 × 60, the last start wraps to 0
        {25, 40, 4, 0, 25},         // period 450 = 18 × 25
        {0, 1000, 100, 5238, 291},  // a slider out of range paces as speed 1
        {101, 10, 1, 288, 16},      // no faster than one blend step per 10 ms
        {5000, 10, 1, 288, 16},
    };
    for (const Row& r : rows) {
        const auto rec = BuildKeyboardPreview(Inputs(4, 2, r.s, 0, 0, 2));
        const auto& fx = std::get<KbWaveFx>(rec->fx);
        EXPECT_EQ(fx.nHold, 50) << r.s;
        EXPECT_EQ(fx.nFade, r.nFade) << r.s;
        EXPECT_EQ(fx.nBlendSteps, r.nBlendSteps) << r.s;
        ASSERT_EQ(fx.nGroups, 18);
        EXPECT_EQ(fx.groups[0].nTime, r.nFirst) << r.s;
        EXPECT_EQ(fx.groups[17].nTime, r.nLast) << r.s;
    }
    const auto left = FxOf<KbWaveFx>(Inputs(4, 2, 1, 0, 0, 1));
    EXPECT_EQ(left.groups[0].nTime, 0);
    EXPECT_EQ(left.groups[17].nTime, 17 * 291);
    EXPECT_EQ(left.list[0], 0x00FF00u);
    EXPECT_EQ(left.list[4], 0x00FFFFu);
}

TEST(KeyboardPreviewBuild, TrailFollowsThePathOfItsDirection) {
    const auto left = FxOf<KbTrailFx>(Inputs(10, 1, 1, 0x123456, 0, 1));
    const auto right = FxOf<KbTrailFx>(Inputs(10, 1, 1, 0x123456, 0, 2));
    ASSERT_EQ(left.path.size(), 105u);
    ASSERT_EQ(right.path.size(), 105u);
    // Both run Esc, F1 .. F12, Print, Scroll, Pause, then part ways.
    EXPECT_EQ(left.path[0], 27);
    EXPECT_EQ(left.path[12], 123);
    EXPECT_EQ(left.path[16], 110);
    EXPECT_EQ(right.path[16], 109);
    EXPECT_EQ(left.path[104], 192);
    EXPECT_EQ(right.path[104], 162);
    EXPECT_EQ(left.colour, 0x123456u);
    EXPECT_EQ(left.nPos, 0);
}

TEST(KeyboardPreviewBuild, TwinkleFadesEvenAtTheLowestBrightness) {
    struct Row {
        int b, s, nFadeTime, nDecrement;
    };
    const Row rows[] = {
        {1, 1, 1200, 1},  // 40 div 61 would be 0: the keys would never go out
        {1, 4, 600, 1},   // 40 div 31
        {2, 2, 1000, 1},  // 100 div 51
        {4, 4, 600, 7},   // 220 div 31
        {5, 5, 500, 9},   // 240 div 26
    };
    for (const Row& r : rows) {
        const auto fx = FxOf<KbTwinkleFx>(Inputs(11, r.b, r.s));
        EXPECT_EQ(fx.nFadeTime, r.nFadeTime) << r.b << "/" << r.s;
        EXPECT_EQ(fx.nDecrement, r.nDecrement) << r.b << "/" << r.s;
        EXPECT_EQ(fx.nKeysPerTick, 1);
    }
}

TEST(KeyboardPreviewBuild, RainColumnsStartIdle) {
    const auto fx = FxOf<KbRainFx>(Inputs(12, 2, 1, 0x00FF00));
    ASSERT_EQ(fx.nColumns, 22);
    for (int j = 0; j < fx.nColumns; ++j) EXPECT_EQ(fx.columns[std::size_t(j)].nState, -1) << j;
    EXPECT_EQ(fx.columns[13].keys.size(), 1u);
    EXPECT_EQ(fx.columns[0].keys.back(), 162);
}

}  // namespace
}  // namespace pexon::test
