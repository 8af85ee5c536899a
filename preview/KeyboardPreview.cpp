#include "preview/KeyboardPreview.h"

#include "preview/KeyboardTables.h"
#include "preview/PreviewColor.h"

#include <algorithm>

namespace pexon {

namespace {

constexpr ColorRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kMagenta = 0xFF00FF, kYellow = 0x00FFFF,
                   kOrange = 0x0080FF;

// The table value for s (or b) = 1, 2, 3, ... with `other` past the table's end and below 1.
template <std::size_t N>
int BySetting(int nSetting, const int (&values)[N], int other) {
    return (nSetting >= 1 && nSetting <= int(N)) ? values[nSetting - 1] : other;
}

// Alpha of the colour cycle and breathing by brightness.
int CycleAlpha(int b) { return BySetting(b, {50, 100, 150, 200}, 220); }

KeyboardPreview Record(KbPreviewType type, int nInterval, KbPreviewFx fx) {
    return KeyboardPreview{type, nInterval, std::move(fx)};
}

KeyboardPreview Static(const KeyboardPreviewInputs& in, int F) {
    KbStaticFx fx;
    fx.nFactor = F;
    fx.bRandom = in.nColourCycle != 0;
    if (!fx.bRandom) fx.colours.fill(ScaleColor(in.colour, F));
    return Record(KbPreviewType::kStatic, 300, fx);
}

KeyboardPreview Breathing(const KeyboardPreviewInputs& in) {
    KbBreathingFx fx;
    fx.list[0] = in.colour;
    fx.nCount = 1;
    fx.nMinAlpha = 5;
    fx.nMaxAlpha = CycleAlpha(in.nBrightness);
    fx.bRandom = in.nColourCycle != 0;
    return Record(KbPreviewType::kBreathing, BySetting(in.nSpeed, {25, 16, 10}, 3), fx);
}

KeyboardPreview ColourCycle(const KeyboardPreviewInputs& in) {
    KbColourCycleFx fx;
    constexpr ColorRef kList[] = {kRed, kGreen, kBlue, kMagenta, kOrange, kRed};
    std::copy(std::begin(kList), std::end(kList), fx.list.begin());
    fx.nCount = int(std::size(kList));
    fx.nSteps = 200;
    fx.nAlpha = CycleAlpha(in.nBrightness);
    // Speeds past the slider's five positions keep the nearest end's pace.
    const int nInterval = in.nSpeed < 1 ? 120 : BySetting(in.nSpeed, {120, 110, 100, 90, 80}, 80);
    return Record(KbPreviewType::kColourCycle, nInterval, fx);
}

// Start times of the wave groups: t(0) = 0, t(i+1) = t(i) + c, back to 0 once it would reach
// the period. Left (1) starts group j at t(j), the other way at t(n - j).
void StaggerGroups(KbWaveFx& fx, int nDirection, int c) {
    const int nPeriod = fx.nCount * (fx.nHold + fx.nFade);
    std::array<int, KbWaveFx::kMaxGroups + 1> t{};
    for (std::size_t i = 0; i < std::size_t(fx.nGroups); ++i) t[i + 1] = t[i] + c >= nPeriod ? 0 : t[i] + c;
    for (int j = 0; j < fx.nGroups; ++j) {
        fx.groups[std::size_t(j)].nTime = nDirection == 1 ? t[std::size_t(j)] : t[std::size_t(fx.nGroups - j)];
    }
}

void TakeGroups(KbWaveFx& fx, std::span<const KbKeyList> groups) {
    fx.nGroups = std::min(int(groups.size()), KbWaveFx::kMaxGroups);
    for (int j = 0; j < fx.nGroups; ++j) fx.groups[std::size_t(j)] = KbKeyGroup{groups[std::size_t(j)], 0, 0};
}

KeyboardPreview ColumnWave(const KeyboardPreviewInputs& in) {
    KbWaveFx fx;
    constexpr ColorRef kList[] = {kMagenta, kYellow, kGreen, kBlue};
    std::copy(std::begin(kList), std::end(kList), fx.list.begin());
    fx.nCount = int(std::size(kList));
    const int a = BySetting(in.nSpeed, {1, 2, 4}, 8);
    fx.nHold = fx.nFade = 600 / a;
    fx.nBlendSteps = (600 / a) / 20;
    fx.nAlpha = BySetting(in.nBrightness, {30, 60, 100, 150}, 160);
    TakeGroups(fx, KbColumnGroups());
    StaggerGroups(fx, in.nDirection, (fx.nHold + fx.nFade) / 9);
    return Record(KbPreviewType::kColumnWave, 20, fx);
}

KeyboardPreview RingWave(const KeyboardPreviewInputs& in) {
    KbWaveFx fx;
    constexpr ColorRef kList[] = {kGreen, kBlue, kMagenta, kRed, kYellow};
    std::copy(std::begin(kList), std::end(kList), fx.list.begin());
    fx.nCount = int(std::size(kList));
    constexpr int nInterval = 10;
    // The fade must last at least one 10 ms step, so the pace is kept between 1 and 100: a speed
    // of 0 (slider out of range) or past 100 would otherwise divide by zero.
    const int a = std::clamp(BySetting(in.nSpeed, {1, 2, 4, 6}, in.nSpeed), 1, 1000 / nInterval);
    fx.nHold = 50;
    fx.nFade = 1000 / a;
    fx.nBlendSteps = (1000 / a) / 10;
    fx.nAlpha = BySetting(in.nBrightness, {50, 100, 120, 150}, 160);
    TakeGroups(fx, KbRingGroups());
    const int nPeriod = fx.nCount * (fx.nHold + fx.nFade);
    StaggerGroups(fx, in.nDirection, nPeriod / 18);
    return Record(KbPreviewType::kRingWave, nInterval, fx);
}

KeyboardPreview Frames(const KeyboardPreviewInputs& in, int F) {
    KbFramesFx fx;
    fx.frames = KbFrames();
    fx.colour = in.colour;
    fx.nFactor = F + 2;
    fx.bRandom = in.nColourCycle != 0;
    return Record(KbPreviewType::kFrames, BySetting(in.nSpeed, {65, 50, 40}, 35), fx);
}

KeyboardPreview Trail(const KeyboardPreviewInputs& in, int F) {
    KbTrailFx fx;
    fx.path = KbTrailPath(in.nDirection);
    fx.colour = in.colour;
    fx.nFactor = F + 2;
    fx.bRandom = in.nColourCycle != 0;
    return Record(KbPreviewType::kTrail, BySetting(in.nSpeed, {50, 40, 30, 20}, 16), fx);
}

KeyboardPreview Twinkle(const KeyboardPreviewInputs& in) {
    KbTwinkleFx fx;
    fx.colour = in.colour;
    fx.bRandom = in.nColourCycle != 0;
    fx.nMaxAlpha = BySetting(in.nBrightness, {40, 100, 150, 220}, 240);
    fx.nFadeTime = BySetting(in.nSpeed, {1200, 1000, 800, 600}, 500);
    // A key fades by at least one step of alpha per tick: at the lowest brightness the quotient
    // is 0, and the lit keys would never go out.
    fx.nDecrement = std::max(1, fx.nMaxAlpha / (fx.nFadeTime / 20 + 1));
    fx.nKeysPerTick = 1;
    return Record(KbPreviewType::kTwinkle, 20, fx);
}

KeyboardPreview Rain(const KeyboardPreviewInputs& in, int F) {
    KbRainFx fx;
    fx.colour = in.colour;
    fx.nFactor = F == 8 ? 10 : F;
    fx.bRandom = in.nColourCycle != 0;
    const auto columns = KbRainColumns();
    fx.nColumns = std::min(int(columns.size()), KbRainFx::kMaxColumns);
    for (int j = 0; j < fx.nColumns; ++j) fx.columns[std::size_t(j)] = KbRainColumn{columns[std::size_t(j)], -1};
    return Record(KbPreviewType::kRain, BySetting(in.nSpeed, {60, 50, 45}, 40), fx);
}

}  // namespace

int KbBrightnessFactor(int nBrightness) { return BySetting(nBrightness, {4, 6, 7}, 8); }

std::optional<KeyboardPreview> BuildKeyboardPreview(const KeyboardPreviewInputs& in) {
    const int e = in.nBrightness < 1 ? 14 : in.nEffect;
    const int F = KbBrightnessFactor(in.nBrightness);
    switch (e) {
    case 0: return Static(in, F);
    case 1: return Breathing(in);
    case 2: return ColourCycle(in);
    case 3: return ColumnWave(in);
    case 4: return RingWave(in);
    case 9: return Frames(in, F);
    case 10: return Trail(in, F);
    case 11: return Twinkle(in);
    case 12: return Rain(in, F);
    case 5:
    case 6:
    case 7:
    case 8:
    case 14: return KeyboardPreview{};
    default:
        // The per-key effect shows the keys' own colours, not an animation.
        if (e == in.nEffectNum - 2) return KeyboardPreview{};
        return std::nullopt;
    }
}

}  // namespace pexon
