// The keyboard picture's lighting preview as plain data: one typed record per effect, built
// from the keyboard lighting page's settings and then advanced step by step in the picture's
// own copy (KeyboardStepper.h). A record holds its parameters and its running state; key
// groups, paths and frames are spans over the fixed tables of KeyboardTables.h (or a test's
// own lists), so copying a record never copies a table.
//
// The page builds and hands over; the picture copies and animates:
//
//     KeyboardPreviewInputs in{nEffect, nBrightness, nSpeed, swatch0, nCycle, nDirection,
//                              gVar.kb.EffectNum};
//     pKbPicture->SetPreview(BuildKeyboardPreview(in));
#pragma once

#include "platform/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace pexon {

// A preview has room for this many keys; a keyboard with more gets none.
inline constexpr int kKbPreviewKeys = 140;
// Every cell of the picture, the keys and the spare cells after them.
inline constexpr int kKbPreviewCells = 150;

enum class KbPreviewType : std::int32_t {
    kNone = 0,
    kStatic = 1,
    kColourCycle = 2,
    kBreathing = 3,
    kTrail = 5,
    kColumnWave = 7,
    kFrames = 12,
    kRingWave = 13,
    kRain = 15,
    kTwinkle = 21,
};

// A list of key codes (virtual-key codes; 250 Fn, 253 keypad Enter). A code the keyboard does
// not have is skipped where the list is used.
using KbKeyList = std::span<const std::uint8_t>;

// Type 1: one colour per key. With bRandom the colours are drawn at the first step (a pick
// from the six-colour palette, each different from the one before, scaled by nFactor) and kept.
struct KbStaticFx {
    std::array<ColorRef, kKbPreviewKeys> colours{};
    bool bRandom = false;
    bool bDrawn = false;
    int nFactor = 10;
};

// Type 2: every key runs through the gradient of the list, nSteps steps per turn.
struct KbColourCycleFx {
    std::array<ColorRef, 7> list{};
    int nCount = 0;
    int nSteps = 0;  // N
    int nStep = 0;   // k, 0 .. N - 1
    int nAlpha = 200;
};

// Type 3: every key's alpha falls by 2 to below nMinAlpha and rises back above nMaxAlpha; the
// colour moves on at every low point. With bRandom each key keeps its own colour, drawn once.
struct KbBreathingFx {
    std::array<ColorRef, 7> list{};
    int nCount = 0;
    int nIndex = 0;
    bool bRising = false;
    int nMinAlpha = 5;
    int nMaxAlpha = 220;
    bool bRandom = false;
    bool bRandomDone = false;
};

// Type 5: a trail of up to 12 keys running along a path, brightest at its head.
struct KbTrailFx {
    KbKeyList path;
    int nPos = 0;
    ColorRef colour = 0;
    int nFactor = 10;
    bool bRandom = false;
};

// A group of keys that changes colour together in the waves.
struct KbKeyGroup {
    KbKeyList keys;
    int nBlendPos = 0;
    int nTime = 0;  // ms into the wave's period
};

// Types 7 (columns) and 13 (rings): each group holds a colour for nHold ms and blends into the
// next over nFade ms; the groups start at staggered times so the colours travel.
struct KbWaveFx {
    static constexpr int kMaxColours = 8;
    static constexpr int kMaxGroups = 20;
    std::array<ColorRef, kMaxColours> list{};
    int nCount = 0;
    int nHold = 0;
    int nFade = 0;
    int nBlendSteps = 0;
    std::array<KbKeyGroup, kMaxGroups> groups{};
    int nGroups = 0;
    int nAlpha = 200;
};

// Type 12: frames of keys spreading out; the frame before the current one shows dimmer.
struct KbFramesFx {
    std::span<const KbKeyList> frames;
    int nFrame = 0;
    int nRestart = 0;
    ColorRef colour = 0;
    int nFactor = 10;
    bool bRandom = false;
};

// A rain column: its keys from top to bottom and the index of the next key to light (-1 idle).
struct KbRainColumn {
    KbKeyList keys;
    int nState = -1;
};

// Type 15: drops falling down columns of keys.
struct KbRainFx {
    static constexpr int kMaxColumns = 22;
    ColorRef colour = 0;
    std::array<KbRainColumn, kMaxColumns> columns{};
    int nColumns = 0;
    int nFactor = 10;
    bool bRandom = false;
};

struct KbTwinkleState {
    ColorRef colour = 0;
    int nAlpha = 0;
};

// Type 21: keys flash up at random and fade out.
struct KbTwinkleFx {
    ColorRef colour = 0;
    ColorRef lastRandom = 0;
    bool bRandom = false;
    int nMaxAlpha = 240;
    int nDecrement = 1;
    int nFadeTime = 500;
    int nKeysPerTick = 1;
    std::array<KbTwinkleState, kKbPreviewKeys> states{};
};

using KbPreviewFx = std::variant<std::monostate, KbStaticFx, KbColourCycleFx, KbBreathingFx, KbTrailFx, KbWaveFx,
                                 KbFramesFx, KbRainFx, KbTwinkleFx>;

// One preview: the type, the ms between steps (0: one step, no timer) and the type's record.
struct KeyboardPreview {
    KbPreviewType type = KbPreviewType::kNone;
    int nInterval = 0;
    KbPreviewFx fx;
};

// The lighting page's settings a preview is built from.
struct KeyboardPreviewInputs {
    int nEffect = 0;        // the effect chosen in the effect list
    int nBrightness = 0;    // the brightness slider, 0 .. BriNum - 1
    int nSpeed = 1;         // the speed slider, 1 .. SpeedNum
    ColorRef colour = 0;    // colour swatch 0
    int nColourCycle = 0;   // 1 when the colour-cycle box is ticked
    int nDirection = 1;     // 1 left arrow, 2 right arrow
    int nEffectNum = 14;    // the keyboard's EffectNum: effect EffectNum - 2 is the per-key effect
};

// The brightness factor in tenths for a brightness slider value.
int KbBrightnessFactor(int nBrightness);

// The record for the page's settings. Effects without an animation (and brightness 0) give the
// empty record, which leaves every key unlit. std::nullopt for an effect number the preview does
// not know: the picture then clears its keys once and the running preview goes on.
std::optional<KeyboardPreview> BuildKeyboardPreview(const KeyboardPreviewInputs& in);

}  // namespace pexon
