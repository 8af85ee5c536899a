// The keyboard's macro area: how many distinct macros its keys can run. The device code that
// writes the buffers and the key edits that refuse one macro too many share this one limit.
#pragma once

#include <cstddef>

namespace pexon {

// Every macro buffer of the keyboard lies in this area.
constexpr std::size_t kKbMacroAreaBytes = 4096;

// The buffer numbers the program hands out, at most as many buffers as fit the macro area.
int KbMacroBufferLimit(int macroSlots, std::size_t macroBufferSize);

// The limit for the catalogue's keyboard (hwParam).
int KeyboardMacroLimit();

}  // namespace pexon
