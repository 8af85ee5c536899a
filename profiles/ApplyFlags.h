// Apply flags: which parts of a profile an apply writes. An edit names the parts it touched,
// so whoever applies it (the pages with ApplyNow, pexonctl --apply) writes just those.
#pragma once

#include <cstdint>

namespace pexon {

constexpr uint32_t APPLY_KEYS = 0x1;       // key codes and macros
constexpr uint32_t APPLY_GENERAL = 0x2;    // mouse general and mode data, keyboard on-board profiles, pad lighting
constexpr uint32_t APPLY_LEDMATRIX = 0x4;  // keyboard game-group colours
constexpr uint32_t APPLY_SYSTEM = 0x8;     // the desktop's mouse settings kept in the mouse block
constexpr uint32_t APPLY_PROGRESS = 0x8000;  // show the progress window during the apply

}  // namespace pexon
