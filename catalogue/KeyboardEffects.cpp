/*
 * Maps a keyboard lighting effect number to the set of controls its page shows, and tells whether
 * a game group lights every key in one colour by looking it up in kKbSingleColourGroups.
 */
#include "catalogue/KeyboardEffects.h"

#include <algorithm>
#include <iterator>

namespace pexon {

KbEffectControls KbControlsOf(int nEffect, int nEffectNum) {
    // A negative effect shows no controls at all.
    if (nEffect < 0) return {};
    // The per-key test runs before the switch, so it wins over any listed case: with nEffectNum
    // 16, effect 14 shows the game controls rather than none.
    if (nEffect == nEffectNum - 2) return {.bGame = true};
    switch (nEffect) {
    case 0:
        return {.bBright = true, .bColour = true};
    case 1:
        return {.bSpeed = true, .bBright = true, .bColour = true};
    case 2:
        return {.bSpeed = true, .bBright = true};
    case 3:
    case 4:
        return {.bSpeed = true, .bBright = true, .bDirection = true};
    case 10:
        return {.bSpeed = true, .bBright = true, .bDirection = true, .bArrowsRight = true, .bColour = true, .bCycle = true};
    case 13:
        return {.bGame = true};
    case 14:
        return {};
    default:
        // Effects above 14 offer only colour cycling; the unlisted ones below (5 to 9, 11, 12) get
        // speed, brightness, colour and cycling.
        if (nEffect > 14) return {.bCycle = true};
        return {.bSpeed = true, .bBright = true, .bColour = true, .bCycle = true};
    }
}

bool IsSingleColourGroup(int nGroup) {
    return std::find(std::begin(kKbSingleColourGroups), std::end(kKbSingleColourGroups), nGroup) !=
           std::end(kKbSingleColourGroups);
}

}  // namespace pexon
