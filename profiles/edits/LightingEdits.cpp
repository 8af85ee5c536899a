/*
 * Edits a profile's lighting for the mouse, pad and keyboard. Mouse and pad option setters run
 * through EditShownMode and keyboard ones through EditKb: each checks that the catalogue
 * configures the device, that the stored current effect is in range and that the effect has the
 * control, then lets a lambda validate and write. When the lambda refuses, a copy taken beforehand
 * is restored, so no partial edit remains; otherwise bChanged comes from a byte comparison of
 * before and after. Effect choices are filtered by the catalogue's LedMask, and keyboard edits
 * reaching per-key or game-group lighting add APPLY_LEDMATRIX.
 */
#include "profiles/edits/LightingEdits.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <string>

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "platform/Text.h"
#include "profiles/edits/EditSupport.h"

namespace pexon {
namespace {

using edits::StoredIfChanged;

// The exact brightness values SetLightBrightness accepts per device; any other value is refused
// and these are listed back in hexadecimal.
constexpr uint32_t kMouseBrightness[] = {5, 21, 37, 53, 69, 85, 101, 117, 133, 256};
constexpr uint32_t kPadBrightness[] = {32, 80, 112, 256};

// The pad's effects have fixed controls.
constexpr LightControls kPadMoving{true, true, true, false, 0};
// Fields follow LightControlsOf's order: speed, brightness, direction, colour cycle, colour count;
// so kPadSteady offers only brightness and one colour, and kPadColours speed and seven colours.
constexpr LightControls kPadSteady{false, true, false, false, 1};
constexpr LightControls kPadColours{true, false, false, false, 7};
constexpr LightControls kPadSpeed{true, false, false, false, 0};
constexpr LightControls kPadSpeedBright{true, true, false, false, 0};
// Indexed by pad effect; the trailing {} row, and any row after the listed ones, is
// value-initialised, giving that effect no controls and no colours.
constexpr LightControls kPadRows[kPadLightEffects] = {
    kPadMoving,      kPadSteady,      kPadMoving,      kPadColours,     kPadSpeedBright, kPadSpeed,
    kPadSpeedBright, kPadSpeedBright, kPadSpeedBright, kPadSpeedBright, {},
};

// ---- mouse and pad ----

const char* DeviceName(LightDevice device) { return device == LightDevice::Mouse ? "mouse" : "pad"; }
int EffectCount(LightDevice device) { return device == LightDevice::Mouse ? kMouseLightEffects : kPadLightEffects; }
// The mouse section's LedMask hides the same effects on the pad's page.
bool Offered(LightDevice device, int effect) {
    // Bit n of the mouse section's LedMask set hides effect n, e.g. mask 0x6 hides effects 1 and
    // 2; the pad reads this same mask.
    return effect >= 0 && effect < EffectCount(device) && ((uint32_t(gVar.ms.LedMask) >> effect) & 1u) == 0;
}

// Pointers into one profile's current-effect field and per-effect modes, letting mouse and pad
// code share one path; they are valid only while that profile is.
struct LightBlock {
    uint32_t* current;
    LedMode* modes;
    ProfileBlock block;
};

LightBlock BlockOf(Profile& p, LightDevice device) {
    if (device == LightDevice::Mouse) return {&p.ms.curLedMode, p.ms.ledModes, ProfileBlock::Mouse};
    return {&p.pad.curLedMode, p.pad.ledModes, ProfileBlock::Pad};
}

// Returns nullopt when the device's firmware value in the catalogue is nonzero, so callers write
// if (auto refused = NoDevice(...)) and fall through otherwise.
std::optional<EditResult> NoDevice(LightDevice device) {
    const bool bThere = device == LightDevice::Mouse ? gVar.MsFw != 0 : gVar.PadFw != 0;
    if (bThere) return std::nullopt;
    return EditResult::Refused(FormatU16("the catalogue configures no %s", DeviceName(device)));
}

// The effect the profile shows now and its mode, for an option of it.
struct ShownEffect {
    int effect = 0;
    LedMode* mode = nullptr;
    LightControls controls;
    ProfileBlock block = ProfileBlock::Mouse;
};

// Returned as an optional so Shown can hand it back directly; EditKb dereferences it since it
// always holds a refusal.
std::optional<EditResult> StoredEffectRefusal(const char* device, uint32_t effect) {
    return EditResult::Refused(
        FormatU16("the %s's stored effect %u is not one it has: choose an effect first", device, unsigned(effect)));
}

// The shown effect, or why an option cannot be set.
std::optional<EditResult> Shown(Profile& p, LightDevice device, ShownEffect& shown) {
    if (auto refused = NoDevice(device)) return refused;
    const LightBlock b = BlockOf(p, device);
    // A stored effect at or past the effect count would index the modes array out of range, so
    // option edits are refused until an effect is chosen.
    if (*b.current >= uint32_t(EffectCount(device))) return StoredEffectRefusal(DeviceName(device), *b.current);
    shown.effect = int(*b.current);
    // shown.mode points into the profile itself; the change lambda writes through it.
    shown.mode = &b.modes[shown.effect];
    shown.controls = LightControlsOf(device, shown.effect);
    shown.block = b.block;
    return std::nullopt;
}

EditResult Lacks(LightDevice device, int effect, const char* what) {
    return EditResult::Refused(FormatU16("the %s's effect %d (%s) has no %s", DeviceName(device), effect,
                                         Utf16ToUtf8(LightEffectName(device, effect)).c_str(), what));
}

// Changes the shown effect's mode with `change` when the effect has the control.
template <typename Change>
EditResult EditShownMode(Profile& p, LightDevice device, bool LightControls::*control, const char* what, Change change) {
    ShownEffect shown;
    if (auto refused = Shown(p, device, shown)) return *refused;
    // A null member pointer skips this check; the colour setters pass null and test nColours
    // themselves.
    if (control && !(shown.controls.*control)) return Lacks(device, shown.effect, what);
    const LedMode before = *shown.mode;
    // The lambda returns a refusal or nullopt; on refusal the copy is written back, undoing
    // anything it already changed.
    if (auto refused = change(*shown.mode, shown)) {
        *shown.mode = before;
        return *refused;
    }
    // Writing the value already held reports a stored result with bChanged false.
    return StoredIfChanged(shown.block, APPLY_GENERAL, before, *shown.mode);
}

// Why the shown effect has no colour slot `slot` to set.
std::optional<EditResult> SlotRefusal(LightDevice device, const ShownEffect& shown, int slot) {
    // The missing control is named before the slot range, so a colourless effect never reports a
    // range of 1 to 0.
    if (shown.controls.nColours == 0) return Lacks(device, shown.effect, "colours");
    if (slot >= 0 && slot < shown.controls.nColours) return std::nullopt;
    return EditResult::Refused(
        FormatU16("invalid colour %d: the effect shows colours 1 to %d", slot + 1, shown.controls.nColours));
}

// Mask of the first nColours slots: 3 colours give (1 << 3) - 1 = 0b111; clamping to
// kLightSwatches bounds the shift.
uint32_t ShownSlots(const LightControls& controls) { return (1u << std::clamp(controls.nColours, 0, kLightSwatches)) - 1; }

std::string Hex(uint32_t value) { return FormatUtf8("%x", unsigned(value)); }

// ---- keyboard ----

int KbEffectCount() { return std::clamp<int>(gVar.kb.EffectNum, 0, int(kProKbLedModes)); }
// Uses the keyboard section's own LedMask, same bit rule as Offered.
bool KbOffered(int effect) { return effect >= 0 && effect < KbEffectCount() && ((uint32_t(gVar.kb.LedMask) >> effect) & 1u) == 0; }
// The per-key effect is the second to last of EffectNum effects: EffectNum 10 makes effect 8 the
// per-key one.
int KbPerKeyEffect() { return int(gVar.kb.EffectNum) - 2; }
// Only the per-key effect adds APPLY_LEDMATRIX to the general apply flag.
uint32_t KbEffectFlags(int effect) { return APPLY_GENERAL | (effect == KbPerKeyEffect() ? APPLY_LEDMATRIX : 0); }

EditResult KbLacks(int effect, const char* what) {
    return EditResult::Refused(
        FormatU16("the keyboard's effect %d (%s) has no %s", effect, Utf16ToUtf8(KbEffectName(effect)).c_str(), what));
}

// Changes the keyboard's shown effect when it has the control; `change` refuses or changes
// the keyboard block.
template <typename Change>
EditResult EditKb(Profile& p, bool KbEffectControls::*control, const char* what, uint32_t flags, Change change) {
    if (gVar.KbFw == 0) return EditResult::Refused(u"the catalogue configures no keyboard");
    const uint32_t current = p.kb.curLedMode;
    // Same rule as Shown: a stored effect past the catalogue's count is refused before
    // ledModes[effect] is touched.
    if (current >= uint32_t(KbEffectCount())) return *StoredEffectRefusal("keyboard", current);
    const int effect = int(current);
    // Which controls an effect has depends on the catalogue's EffectNum as well as the effect
    // index.
    if (!(KbControlsOf(effect, int(gVar.kb.EffectNum)).*control)) return KbLacks(effect, what);
    // The whole keyboard block is copied because game-group lambdas write fields outside the mode;
    // the copy serves both the restore on refusal and the bChanged comparison.
    const ProfileKeyboard before = p.kb;
    if (auto refused = change(p.kb, p.kb.ledModes[effect])) {
        p.kb = before;
        return *refused;
    }
    return StoredIfChanged(ProfileBlock::Keyboard, flags, before, p.kb);
}

std::optional<EditResult> GroupRefusal(int group) {
    // Valid groups are 0 to KbGameGroupCount() - 1, so a catalogue with no groups refuses every
    // one.
    if (group >= 0 && group < KbGameGroupCount()) return std::nullopt;
    return EditResult::Refused(NoKbGameGroup(Utf8ToUtf16(std::to_string(group))));
}

}  // namespace

// ---- mouse and pad ----

LightControls LightControlsOf(LightDevice device, int effect) {
    // Out-of-range effects get a value-initialised LightControls: no controls and no colours.
    if (effect < 0 || effect >= EffectCount(device)) return {};
    if (device == LightDevice::Pad) return kPadRows[effect];
    const LedOption& o = gVar.ms.LedOpt[effect];
    // Each nonzero LedOpt field of the mouse's catalogue row enables a control; the colour count
    // is capped at kLightSwatches so slot masks and colour indexes stay inside the swatches.
    return {o.speed != 0, o.brightness != 0, o.direction != 0, o.colourCycle != 0,
            int(std::min<uint32_t>(o.colourCount, kLightSwatches))};
}

std::span<const uint32_t> LightBrightnessSteps(LightDevice device) {
    if (device == LightDevice::Mouse) return kMouseBrightness;
    return kPadBrightness;
}

std::u16string LightEffectName(LightDevice device, int effect) {
    // The name is looked up by the device's text key with the effect numbered from 1.
    return Text(device == LightDevice::Mouse ? "tc_ms_led" : "tc_pad_led", effect + 1);
}

std::u16string NoLightEffect(LightDevice device, std::u16string_view asGiven) {
    std::string offered;
    for (int e = 0; e < EffectCount(device); ++e) {
        if (Offered(device, e)) {
            // Only offered effects are listed, numbered from 0 as the user enters them: with
            // effect 1 masked the list reads "0 name, 2 name".
            offered += FormatUtf8("%s%d %s", offered.empty() ? "" : ", ", e, Utf16ToUtf8(LightEffectName(device, e)).c_str());
        }
    }
    return FormatU16("the %s has no lighting effect '%s' (it has %s)", DeviceName(device), Utf16ToUtf8(asGiven).c_str(),
                     offered.c_str());
}

EditResult SetLightEffect(Profile& profile, LightDevice device, int effect) {
    if (auto refused = NoDevice(device)) return *refused;
    // The effect is echoed as a decimal string so the refusal text is the same as for a name the
    // user typed.
    if (!Offered(device, effect)) return EditResult::Refused(NoLightEffect(device, Utf8ToUtf16(std::to_string(effect))));
    const LightBlock b = BlockOf(profile, device);
    // Choosing the effect already current leaves its colour selection untouched.
    const bool bChanged = *b.current != uint32_t(effect);
    LedMode& mode = b.modes[effect];
    const LedMode before = mode;
    *b.current = uint32_t(effect);
    // An effect chosen anew selects only colours it shows: a mode left with the slots a
    // seven-colour effect selected would send the device colours the page does not show (a
    // one-colour effect would light in the hidden slots' colours). A mode that selects none
    // of them gets its first ones, as the page shows it. The same effect chosen again, or
    // another one and back, keeps what the user set for it.
    if (bChanged) {
        // Example: a mask 0b1111111 left by a seven-colour effect becomes 0b1 for a one-colour
        // effect; a mask 0b110 there becomes 0 and is reset to 0b1.
        const uint32_t shownSlots = ShownSlots(LightControlsOf(device, effect));
        mode.colourMask &= shownSlots;
        if (mode.colourMask == 0) mode.colourMask = shownSlots;
    }
    const bool bModeChanged = std::memcmp(&before, &mode, sizeof(LedMode)) != 0;
    // Stored whenever the effect index or its mode bytes differ.
    return EditResult::Stored(b.block, APPLY_GENERAL, bChanged || bModeChanged);
}

EditResult SetLightSpeed(Profile& profile, LightDevice device, uint32_t speed) {
    return EditShownMode(profile, device, &LightControls::bSpeed, "speed", [&](LedMode& mode, const ShownEffect&) -> std::optional<EditResult> {
        // The range kLightSpeedMin to kLightSpeedMax is inclusive and the same for mouse and pad.
        if (speed < kLightSpeedMin || speed > kLightSpeedMax) {
            return EditResult::Refused(FormatU16("invalid speed '%u': %u to %u", unsigned(speed), unsigned(kLightSpeedMin),
                                                 unsigned(kLightSpeedMax)));
        }
        mode.speed = speed;
        return std::nullopt;
    });
}

EditResult SetLightBrightness(Profile& profile, LightDevice device, uint32_t brightness) {
    return EditShownMode(profile, device, &LightControls::bBrightness, "brightness", [&](LedMode& mode, const ShownEffect&) -> std::optional<EditResult> {
        const std::span<const uint32_t> steps = LightBrightnessSteps(device);
        // The value must equal one of the device's steps exactly; a value between two steps is
        // refused.
        if (std::ranges::find(steps, brightness) == steps.end()) {
            std::string offered;
            for (const uint32_t b : steps) offered += (offered.empty() ? "" : ", ") + Hex(b);
            return EditResult::Refused(FormatU16("invalid brightness '%s': the %s offers %s (%%)", Hex(brightness).c_str(),
                                                 DeviceName(device), offered.c_str()));
        }
        mode.brightness = brightness;
        return std::nullopt;
    });
}

EditResult SetLightDirection(Profile& profile, LightDevice device, uint32_t direction) {
    return EditShownMode(profile, device, &LightControls::bDirection, "direction", [&](LedMode& mode, const ShownEffect&) -> std::optional<EditResult> {
        const bool bMouse = device == LightDevice::Mouse;
        // The mouse takes only up or down, the pad only clockwise or anticlockwise; the same
        // number meaning the other device's direction is refused.
        const uint32_t first = bMouse ? kMouseLightUp : kPadLightClockwise;
        const uint32_t second = bMouse ? kMouseLightDown : kPadLightAnticlockwise;
        if (direction != first && direction != second) {
            return EditResult::Refused(FormatU16("invalid direction %u: %s", unsigned(direction),
                                                 bMouse ? "up or down" : "clockwise or anticlockwise"));
        }
        mode.direction = direction;
        return std::nullopt;
    });
}

EditResult SetLightCycle(Profile& profile, LightDevice device, bool bOn) {
    return EditShownMode(profile, device, &LightControls::bCycle, "colour cycle", [&](LedMode& mode, const ShownEffect&) -> std::optional<EditResult> {
        // The colour cycle lives in mode.option as 1 or 0; the colour setters below write 0, so
        // setting a colour turns cycling off.
        mode.option = bOn ? 1 : 0;
        return std::nullopt;
    });
}

EditResult SetLightColours(Profile& profile, LightDevice device, std::span<const ColorRef> colours) {
    return EditShownMode(profile, device, nullptr, "colours", [&](LedMode& mode, const ShownEffect& shown) -> std::optional<EditResult> {
        if (shown.controls.nColours == 0) return Lacks(device, shown.effect, "colours");
        // From one to nColours colours: three colours on a seven-colour effect fill slots 0 to 2
        // and select mask 0b111.
        if (colours.empty() || int(colours.size()) > shown.controls.nColours) {
            return EditResult::Refused(FormatU16("the %s's effect %d (%s) shows %d colour(s), not %zu", DeviceName(device),
                                                 shown.effect, Utf16ToUtf8(LightEffectName(device, shown.effect)).c_str(),
                                                 shown.controls.nColours, colours.size()));
        }
        // The mask is rebuilt, so slots past the given colours are deselected but keep their
        // stored colour values.
        mode.colourMask = 0;
        for (size_t s = 0; s < colours.size(); ++s) {
            mode.colour[s] = colours[s];
            mode.colourMask |= 1u << s;
        }
        mode.option = 0;
        return std::nullopt;
    });
}

EditResult SetLightSwatch(Profile& profile, LightDevice device, int slot, ColorRef colour) {
    return EditShownMode(profile, device, nullptr, "colours", [&](LedMode& mode, const ShownEffect& shown) -> std::optional<EditResult> {
        if (auto refused = SlotRefusal(device, shown, slot)) return refused;
        mode.colour[slot] = colour;
        // Setting a slot's colour also selects that slot and turns the colour cycle off.
        mode.colourMask |= 1u << slot;
        mode.option = 0;
        return std::nullopt;
    });
}

EditResult SelectLightSwatch(Profile& profile, LightDevice device, int slot, bool bSelected) {
    return EditShownMode(profile, device, nullptr, "colours", [&](LedMode& mode, const ShownEffect& shown) -> std::optional<EditResult> {
        if (auto refused = SlotRefusal(device, shown, slot)) return refused;
        // A mode that selects none of the shown slots shows them all, as the page does.
        const uint32_t shownSlots = ShownSlots(shown.controls);
        // Example: shown slots 0b111 and a stored mask 0b1000 (only a hidden slot) read as 0, so
        // the mask becomes 0b111 before the slot is toggled.
        uint32_t mask = mode.colourMask & shownSlots;
        if (mask == 0) mask = shownSlots;
        // Deselecting the only selected slot is refused so the effect always keeps one colour.
        if (!bSelected && mask == (1u << slot)) {
            return EditResult::Refused(FormatU16("the %s's effect %d (%s) keeps one colour to show", DeviceName(device),
                                                 shown.effect, Utf16ToUtf8(LightEffectName(device, shown.effect)).c_str()));
        }
        // The stored mask keeps only shown slots, so hidden slots selected earlier are dropped by
        // any toggle.
        mode.colourMask = bSelected ? (mask | (1u << slot)) : (mask & ~(1u << slot));
        return std::nullopt;
    });
}

// ---- keyboard ----

std::u16string KbEffectName(int effect) { return Text("tc_kb_led", effect + 1); }

std::u16string NoKbEffect(std::u16string_view asGiven) {
    std::string offered;
    for (int e = 0; e < KbEffectCount(); ++e) {
        if (KbOffered(e)) offered += FormatUtf8("%s%d %s", offered.empty() ? "" : ", ", e, Utf16ToUtf8(KbEffectName(e)).c_str());
    }
    return FormatU16("the keyboard has no lighting effect '%s' (it has %s)", Utf16ToUtf8(asGiven).c_str(), offered.c_str());
}

// Clamped so groupChanged and groupColours are never indexed past kProGameGroups.
int KbGameGroupCount() { return std::clamp<int>(gVar.kb.GaoshouGroupNum, 0, int(kProGameGroups)); }

std::u16string NoKbGameGroup(std::u16string_view asGiven) {
    return FormatU16("invalid game group '%s': 0 to %d or a group's name", Utf16ToUtf8(asGiven).c_str(),
                     KbGameGroupCount() - 1);
}

EditResult SetKbLightEffect(Profile& profile, int effect) {
    if (gVar.KbFw == 0) return EditResult::Refused(u"the catalogue configures no keyboard");
    if (!KbOffered(effect)) return EditResult::Refused(NoKbEffect(Utf8ToUtf16(std::to_string(effect))));
    const ProfileKeyboard before = profile.kb;
    ProfileKeyboard& kb = profile.kb;
    kb.curLedMode = uint32_t(effect);
    // The first two effects have no colour cycle; the page clears it when it shows them.
    if (effect == 0 || effect == 1) kb.ledModes[effect].option = 0;
    // For game effects the current group is brought into range: a group at or past
    // KbGameGroupCount shows as 0.
    if (KbControlsOf(effect, int(gVar.kb.EffectNum)).bGame) {
        // A group past the list (a damaged profile) shows as group 0.
        const int group = kb.curGameGroup < KbGameGroupCount() ? int(kb.curGameGroup) : 0;
        kb.curGameGroup = uint16_t(group);
        // Marking the group can report bChanged even when the same effect was already current.
        kb.groupChanged[group] = 1;
    }
    return StoredIfChanged(ProfileBlock::Keyboard, KbEffectFlags(effect), before, profile.kb);
}

EditResult SetKbLightSpeed(Profile& profile, int speed) {
    return EditKb(profile, &KbEffectControls::bSpeed, "speed", APPLY_GENERAL, [&](ProfileKeyboard&, LedMode& mode) -> std::optional<EditResult> {
        // A SpeedNum below 1 counts as 1, so speed 0 is always accepted; the user's 0-based speed
        // is stored plus one, so speed 0 stores 1.
        const int speeds = std::max<int>(gVar.kb.SpeedNum, 1);
        if (speed < 0 || speed >= speeds) return EditResult::Refused(FormatU16("invalid speed '%d': 0 to %d", speed, speeds - 1));
        mode.speed = uint32_t(speed + 1);
        return std::nullopt;
    });
}

EditResult SetKbLightBrightness(Profile& profile, int brightness) {
    return EditKb(profile, &KbEffectControls::bBright, "brightness", APPLY_GENERAL, [&](ProfileKeyboard&, LedMode& mode) -> std::optional<EditResult> {
        // Brightness is stored 0-based as given, unlike speed; a BriNum below 1 counts as 1.
        const int levels = std::max<int>(gVar.kb.BriNum, 1);
        if (brightness < 0 || brightness >= levels) {
            return EditResult::Refused(FormatU16("invalid brightness '%d': 0 to %d", brightness, levels - 1));
        }
        mode.brightness = uint32_t(brightness);
        return std::nullopt;
    });
}

EditResult SetKbLightDirection(Profile& profile, uint32_t direction) {
    return EditKb(profile, &KbEffectControls::bDirection, "direction", APPLY_GENERAL, [&](ProfileKeyboard&, LedMode& mode) -> std::optional<EditResult> {
        if (direction != kKbDirLeft && direction != kKbDirRight) {
            return EditResult::Refused(FormatU16("invalid direction %u: left or right", unsigned(direction)));
        }
        mode.direction = direction;
        return std::nullopt;
    });
}

EditResult SetKbLightCycle(Profile& profile, bool bOn) {
    return EditKb(profile, &KbEffectControls::bCycle, "colour cycle", APPLY_GENERAL, [&](ProfileKeyboard&, LedMode& mode) -> std::optional<EditResult> {
        mode.option = bOn ? 1 : 0;
        return std::nullopt;
    });
}

EditResult SetKbLightColour(Profile& profile, ColorRef colour) {
    return EditKb(profile, &KbEffectControls::bColour, "colour", APPLY_GENERAL, [&](ProfileKeyboard&, LedMode& mode) -> std::optional<EditResult> {
        // The colour goes into the slot the catalogue's nColorIndex names, capped at the last
        // swatch so the write stays inside the colour array.
        mode.colour[std::min<size_t>(gVar.kb.nColorIndex, kLightSwatches - 1)] = colour;
        mode.option = 0;
        return std::nullopt;
    });
}

EditResult SetKbGameGroup(Profile& profile, int group) {
    return EditKb(profile, &KbEffectControls::bGame, "game groups", APPLY_GENERAL | APPLY_LEDMATRIX, [&](ProfileKeyboard& kb, LedMode&) -> std::optional<EditResult> {
        // The group is checked inside the lambda, after EditKb has confirmed the current effect
        // has game groups.
        if (auto refused = GroupRefusal(group)) return refused;
        kb.curGameGroup = uint16_t(group);
        // Choosing the group already current still marks it in groupChanged.
        kb.groupChanged[group] = 1;
        return std::nullopt;
    });
}

EditResult SetKbGroupColour(Profile& profile, int group, ColorRef colour) {
    return EditKb(profile, &KbEffectControls::bGame, "game groups", APPLY_GENERAL | APPLY_LEDMATRIX, [&](ProfileKeyboard& kb, LedMode&) -> std::optional<EditResult> {
        if (auto refused = GroupRefusal(group)) return refused;
        // Single-colour groups take one colour for all keys; group 1 writes group1Colour and any
        // other group passed here writes group3Colour. Other groups are painted key by key with
        // PaintKbGroupKeys.
        if (!IsSingleColourGroup(group)) {
            return EditResult::Refused(FormatU16("game group %d lights its keys one by one; paint them in the program's window", group));
        }
        (group == 1 ? kb.group1Colour : kb.group3Colour) = colour;
        return std::nullopt;
    });
}

EditResult PaintKbGroupKeys(Profile& profile, int group, std::span<const int> keys, ColorRef colour) {
    return EditKb(profile, &KbEffectControls::bGame, "game groups", APPLY_GENERAL | APPLY_LEDMATRIX, [&](ProfileKeyboard& kb, LedMode&) -> std::optional<EditResult> {
        if (auto refused = GroupRefusal(group)) return refused;
        if (IsSingleColourGroup(group)) {
            return EditResult::Refused(FormatU16("game group %d lights every key in its one colour", group));
        }
        // Key indexes are checked against the catalogue count clamped to kKeyboardKeys before
        // gVar.kb.keys is read.
        const int count = std::clamp(gVar.kb.nKeyCount, 0, kKeyboardKeys);
        for (const int k : keys) {
            // A user key index maps through the catalogue's nMatrixIndex to a slot of the group's
            // colour table; an index out of range gives -1, which has no slot.
            const int matrix = k >= 0 && k < count ? gVar.kb.keys[k].nMatrixIndex : -1;
            if (matrix < 0 || matrix >= int(kProGroupColours)) {
                // One unpaintable key refuses the whole list, and EditKb's restore undoes the keys
                // already painted.
                return EditResult::Refused(FormatU16("key #%d has no light of its own to paint", k + 1));
            }
            kb.groupColours[group][matrix] = colour;
        }
        return std::nullopt;
    });
}

EditResult SetKbLightingMode(Profile& profile, bool bLighting) {
    if (gVar.KbFw == 0) return EditResult::Refused(u"the catalogue configures no keyboard");
    const uint32_t selBefore = profile.kbLedModeSel;
    const uint32_t offBefore = profile.kb.mode2Off;
    // Lighting sets both fields to 0 and the other view to 1; the apply flags are 0, so nothing is
    // sent to the device.
    profile.kbLedModeSel = bLighting ? 0 : 1;
    profile.kb.mode2Off = bLighting ? 0 : 1;
    // Which view the page shows is the profile's alone: the keyboard reads neither field.
    return EditResult::Stored(ProfileBlock::Keyboard, 0,
                              selBefore != profile.kbLedModeSel || offBefore != profile.kb.mode2Off);
}

}  // namespace pexon
