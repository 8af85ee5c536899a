/*
 * Builds the pages of bytes the keyboard takes for game-group colours. BuildLedPage zeroes a page
 * and has FillColourSet fill each half from one profile colour set. FillColourSet pairs the
 * catalogue's keys with its LED layout entries by index, and PutLed spreads each colour over the
 * three planes.
 */
#include "device/keyboard/KbLighting.h"

#include <algorithm>

#include "app/Log.h"

namespace pexon {
namespace {

// These three LEDs sit under one wide key and always show one colour.
constexpr size_t kLinkedLeds[3] = {35, 57, 100};

bool IsLinkedLed(size_t led) { return std::find(std::begin(kLinkedLeds), std::end(kLinkedLeds), led) != std::end(kLinkedLeds); }

// The planes are kKbLeds bytes apart. LED 5 takes bits 23..16 at byte 5, bits 15..8 at kKbLeds+5
// and bits 7..0 at 2*kKbLeds+5.
void PutLed(std::span<uint8_t, kKbColourSetBytes> out, size_t led, ColorRef colour) {
    out[led] = uint8_t(colour >> 16);
    out[kKbLeds + led] = uint8_t(colour >> 8);
    out[2 * kKbLeds + led] = uint8_t(colour);
}

}  // namespace

void FillColourSet(const ProfileKeyboard& kb, size_t set, const KeyboardVars& cat,
                   std::span<uint8_t, kKbColourSetBytes> out) {
    std::fill(out.begin(), out.end(), uint8_t(0));
    // A set out of range leaves the whole buffer dark.
    if (set >= kProGameGroups) return;
    // Catalogue key e and LED entry e describe the same key; the count is clamped to
    // 0..kKeyboardKeys.
    const size_t entries = size_t(std::clamp<int32_t>(cat.nLedCount, 0, kKeyboardKeys));
    for (size_t e = 0; e < entries; ++e) {
        const KeyEntry& key = cat.keys[e];
        // Entries with no function get no colour.
        if (key.funid == 0) continue;
        const int32_t led = cat.leds[e].nMatrixIndex;
        const int32_t mi = key.nMatrixIndex;
        // The LED index addresses the planes, and the key's matrix index picks the colour. If
        // either is out of range, the entry is logged and skipped.
        if (led < 0 || size_t(led) >= kKbLeds || mi < 0 || size_t(mi) >= kProGroupColours) {
            LogWrite("ERROR: GET Key(Func=0x%08X, MatrixInx=%d)", key.funid, mi);
            continue;
        }
        const ColorRef colour = kb.groupColours[set][size_t(mi)];
        // The set starts dark, so an unlit key writes nothing (and cannot darken a linked LED
        // another key lit).
        if (colour == 0) continue;
        // Any linked LED writes the same colour to all three, so a later lit key among them
        // overwrites an earlier one.
        if (IsLinkedLed(size_t(led))) {
            for (size_t linked : kLinkedLeds) PutLed(out, linked, colour);
        } else {
            PutLed(out, size_t(led), colour);
        }
        if (mi == 0) {
            LogWrite("Led[%d][0~2][%03d] = RGB(%d, %d, %d), dwMatrixInx=%d", int(set), led, int(colour & 0xFF),
                     int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF), mi);
        }
    }
}

KbLedPage BuildLedPage(const ProfileKeyboard& kb, size_t page, const KeyboardVars& cat) {
    KbLedPage bytes{};
    // A page past kLedPageSets comes back all zero.
    if (page >= std::size(kLedPageSets)) return bytes;
    for (size_t half = 0; half < 2; ++half) {
        FillColourSet(kb, kLedPageSets[page][half], cat,
                      std::span<uint8_t, kKbColourSetBytes>(bytes.data() + half * kKbColourSetBytes, kKbColourSetBytes));
    }
    return bytes;
}

}  // namespace pexon
