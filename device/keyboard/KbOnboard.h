// The keyboard's on-board profiles, filled from the keyboard block of a profile.
#pragma once

#include <cstdint>
#include <span>

#include "device/keyboard/KbReports.h"
#include "profiles/Profile.h"

namespace pexon {

// The effect code of the game-group effect for each game-group selector.
constexpr uint8_t kGameGroupEffect[5] = {0x0F, 0x12, 0x10, 0x13, 0x11};

// Fills one 64-byte on-board profile from `kb`; bytes it does not own keep what the keyboard
// sent. effectNum is the catalogue's number of lighting effects. A lighting mode, colour slot
// or game-group selector outside the record is logged and its bytes are left as read.
void FillOnboardProfile(const ProfileKeyboard& kb, int effectNum, std::span<uint8_t, kOnboardProfileBytes> out);

}  // namespace pexon
