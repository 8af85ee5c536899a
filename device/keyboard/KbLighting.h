// The game-group colours as the keyboard takes them: per colour set, three planes of 132 LEDs
// (bits 23..16, 15..8, 7..0 of each colour), two sets per page.
#pragma once

#include <cstdint>
#include <span>

#include "catalogue/GlobalVars.h"
#include "device/keyboard/KbReports.h"
#include "profiles/Profile.h"

namespace pexon {

// The colour sets each LED page carries: the first page sets 0 and 2, the second 4 and 6.
constexpr size_t kLedPageSets[2][2] = {{0, 2}, {4, 6}};

// Fills one colour set (396 bytes) from the profile's game-group colour set `set`, through the
// catalogue's pairing of LED layout entries and keys. LEDs 35, 57 and 100 light as one.
void FillColourSet(const ProfileKeyboard& kb, size_t set, const KeyboardVars& cat,
                   std::span<uint8_t, kKbColourSetBytes> out);

// One LED page (0 or 1): its two colour sets back to back.
KbLedPage BuildLedPage(const ProfileKeyboard& kb, size_t page, const KeyboardVars& cat);

}  // namespace pexon
