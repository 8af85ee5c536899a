/*
 * Fills one 64-byte on-board profile from a keyboard profile block. It writes the effect code in
 * byte 0, the option flag in byte 4, the brightness in byte 5 and the speed with the colour flag
 * in byte 6. After that come up to 17 mode colours from byte 7 and the two group colours at bytes
 * 58 and 61. The game-group mode, whose index is effectNum - 2, takes its effect code from
 * kGameGroupEffect by selector. Every other mode sends its index + 1, except mode 14, which sends
 * 14.
 */
#include "device/keyboard/KbOnboard.h"

#include <algorithm>

#include "app/Log.h"

namespace pexon {
namespace {

// Colours travel as bits 23..16, 15..8, 7..0 of the 0x00BBGGRR value.
void PutColour(ColorRef colour, uint8_t* at) {
    at[0] = uint8_t(colour >> 16);
    at[1] = uint8_t(colour >> 8);
    at[2] = uint8_t(colour);
}

constexpr size_t kColourFirst = 7;
constexpr size_t kExtraColour1 = 58;
constexpr size_t kExtraColour2 = 61;
// Bytes 7..57 hold 17 mode colours; a larger effect count would run into the extra colours.
constexpr size_t kModeColourSlots = (kExtraColour1 - kColourFirst) / 3;

}  // namespace

void FillOnboardProfile(const ProfileKeyboard& kb, int effectNum, std::span<uint8_t, kOnboardProfileBytes> out) {
    const uint32_t m = kb.curLedMode;
    // For example, effectNum 16 makes mode 14 the game-group mode.
    const int gameGroupMode = effectNum - 2;
    if (m >= kProKbLedModes) {
        LogWrite("Error Value: KB curLedMode=%u", m);
    } else {
        const LedMode& mode = kb.ledModes[m];
        // The comparison is done in int64_t so that a negative gameGroupMode (effectNum below 2)
        // matches no mode instead of converting to a huge unsigned value.
        if (int64_t(m) == gameGroupMode) {
            const uint16_t s = kb.curGameGroup;
            if (s < std::size(kGameGroupEffect)) out[0] = kGameGroupEffect[s];
            else LogWrite("Error Value: KB curGameGroup=%u", unsigned(s));
        } else {
            // Mode 0 sends effect 1, mode 3 sends 4; mode 14 keeps 14.
            out[0] = m == 14 ? uint8_t(14) : uint8_t(m + 1);
        }
        out[4] = mode.option != 0 ? 1 : 0;
        out[5] = uint8_t(mode.brightness);
        // Bit 7 of the speed byte: the mode's colour choice; effect 4 marks it differently.
        const bool colourFlag = m == 4 ? kb.ledModes[4].direction == 1 : mode.direction == 2;
        out[6] = uint8_t((mode.speed & 0xFF) | (colourFlag ? 0x80 : 0));
    }

    // One colour is written per effect, without the last one, capped at the slot count. For
    // example, effectNum 20 gives 19, capped to 17; effectNum 0 or 1 gives none.
    const size_t colours = std::min<size_t>(size_t(std::max(effectNum - 1, 0)), kModeColourSlots);
    for (size_t i = 0; i < colours; ++i) {
        const uint32_t c = kb.ledModes[i].colourIndex;
        // A colour index past the mode's colour array skips only that slot, so its three bytes
        // keep what the keyboard sent.
        if (c >= std::size(kb.ledModes[i].colour)) {
            LogWrite("Error Value: KB ledModes[%d] colourIndex=%u", int(i), c);
            continue;
        }
        PutColour(kb.ledModes[i].colour[c], &out[kColourFirst + i * 3]);
    }
    // The two group colours are written even when curLedMode was out of range and bytes 0..6 were
    // left alone.
    PutColour(kb.group1Colour, &out[kExtraColour1]);
    PutColour(kb.group3Colour, &out[kExtraColour2]);
}

}  // namespace pexon
