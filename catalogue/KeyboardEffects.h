// What each of the keyboard's lighting effects lets the user set, shared by the keyboard's
// lighting page and pexonctl.
#pragma once

#include <cstdint>

namespace pexon {

inline constexpr std::uint32_t kKbDirLeft = 1;
inline constexpr std::uint32_t kKbDirRight = 2;
// Game groups 1 and 3 light every key in one colour of their own.
inline constexpr int kKbSingleColourGroups[2] = {1, 3};

// The controls one keyboard effect shows.
struct KbEffectControls {
    bool bSpeed = false;
    bool bBright = false;
    bool bDirection = false;
    bool bArrowsRight = false;  // the arrows make room for the colour swatch
    bool bColour = false;
    bool bCycle = false;
    bool bGame = false;

    bool operator==(const KbEffectControls&) const = default;
};

// What effect e shows on a keyboard of nEffectNum effects; effect nEffectNum − 2 is the
// per-key effect.
KbEffectControls KbControlsOf(int nEffect, int nEffectNum);
// Whether game group g lights the keyboard in one colour instead of per key.
bool IsSingleColourGroup(int nGroup);

}  // namespace pexon
