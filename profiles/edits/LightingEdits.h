// The lighting of the mouse, the pad and the keyboard, checked against what each effect lets
// the user set. The option edits work on the effect the profile shows now (its current one),
// as the lighting pages do: choose the effect first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "catalogue/KeyboardEffects.h"
#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

// ---- mouse and pad ----

enum class LightDevice { Mouse, Pad };

inline constexpr int kMouseLightEffects = 12;
inline constexpr int kPadLightEffects = 11;
inline constexpr uint32_t kMouseLightUp = 3;
inline constexpr uint32_t kMouseLightDown = 4;
inline constexpr uint32_t kPadLightClockwise = 6;
inline constexpr uint32_t kPadLightAnticlockwise = 5;
inline constexpr uint32_t kLightSpeedMin = 1;
inline constexpr uint32_t kLightSpeedMax = 3;
inline constexpr int kLightSwatches = 7;

// What one effect lets the user set.
struct LightControls {
    bool bSpeed = false;
    bool bBrightness = false;
    bool bDirection = false;
    bool bCycle = false;
    int nColours = 0;  // the first colour slots shown, 0..7

    bool operator==(const LightControls&) const = default;
};

// The mouse's from the catalogue (LedOpt), the pad's fixed.
LightControls LightControlsOf(LightDevice device, int effect);
// The brightness steps the lighting pages offer; the hexadecimal digits read as a percentage.
std::span<const uint32_t> LightBrightnessSteps(LightDevice device);
// The effect's name as the lighting page lists it.
std::u16string LightEffectName(LightDevice device, int effect);
// Why `asGiven` names no effect the device offers, with the ones it has.
std::u16string NoLightEffect(LightDevice device, std::u16string_view asGiven);

EditResult SetLightEffect(Profile& profile, LightDevice device, int effect);
EditResult SetLightSpeed(Profile& profile, LightDevice device, uint32_t speed);
// One of LightBrightnessSteps.
EditResult SetLightBrightness(Profile& profile, LightDevice device, uint32_t brightness);
// The mouse's up or down, the pad's clockwise or anticlockwise.
EditResult SetLightDirection(Profile& profile, LightDevice device, uint32_t direction);
EditResult SetLightCycle(Profile& profile, LightDevice device, bool bOn);
// The colours from slot 0 on, selected alone. A chosen colour is meant to be seen: the effect
// stops cycling through its own.
EditResult SetLightColours(Profile& profile, LightDevice device, std::span<const ColorRef> colours);
// One slot's colour, selected beside the others; the cycle stops as above.
EditResult SetLightSwatch(Profile& profile, LightDevice device, int slot, ColorRef colour);
// A slot selected or not; the effect keeps one colour to show.
EditResult SelectLightSwatch(Profile& profile, LightDevice device, int slot, bool bSelected);

// ---- keyboard ----

// The effect's name as the keyboard's lighting page lists it.
std::u16string KbEffectName(int effect);
std::u16string NoKbEffect(std::u16string_view asGiven);
// Game groups the keyboard has (0..15), and why `asGiven` names none of them.
int KbGameGroupCount();
std::u16string NoKbGameGroup(std::u16string_view asGiven);

EditResult SetKbLightEffect(Profile& profile, int effect);
// Speed and brightness as the page shows them: from 0 (the speed is stored one higher).
EditResult SetKbLightSpeed(Profile& profile, int speed);
EditResult SetKbLightBrightness(Profile& profile, int brightness);
// kKbDirLeft or kKbDirRight.
EditResult SetKbLightDirection(Profile& profile, uint32_t direction);
EditResult SetKbLightCycle(Profile& profile, bool bOn);
// The colour the page shows (the catalogue's colour slot); the cycle stops, as on the mouse.
EditResult SetKbLightColour(Profile& profile, ColorRef colour);
// The game group the per-key effect lights.
EditResult SetKbGameGroup(Profile& profile, int group);
// The one colour of a single-colour game group (1 or 3).
EditResult SetKbGroupColour(Profile& profile, int group, ColorRef colour);
// Keys (catalogue places, from 0) of a per-key game group painted in `colour` (0: unlit).
EditResult PaintKbGroupKeys(Profile& profile, int group, std::span<const int> keys, ColorRef colour);
// The page's two boxes: lighting (the second box) or key assignment (the first).
EditResult SetKbLightingMode(Profile& profile, bool bLighting);

}  // namespace pexon
