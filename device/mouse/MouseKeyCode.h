// The 32-bit code the mouse's key matrix holds for a button's function. Bits 3..0 are left
// 0 here: the slot number goes there when the matrix is built.
#pragma once

#include <cstdint>
#include <optional>

#include "keys/KeyEntry.h"

namespace pexon {

class MacroList;

// Code of the function in `entry`; nullopt when the mouse has no code for it (a macro that
// is not in `macros` is logged). `sensorId` picks the step table of the DPI-lock function.
std::optional<uint32_t> MouseKeyCode(const KeyEntry& entry, const MacroList* macros, uint32_t sensorId);

// The one-bit mask the mouse uses for a consumer usage; nullopt for a usage it cannot send.
std::optional<uint32_t> MouseConsumerMask(uint32_t usage);


}  // namespace pexon
