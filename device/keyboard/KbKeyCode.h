// The keyboard's 32-bit code of a key function, and its form of a device macro buffer.
#pragma once

#include "keys/HidUsage.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "keys/KeyEntry.h"
#include "macro/MacroList.h"
#include "macro/MacroRecord.h"

namespace pexon {

// "No device code" (the -1 of the callers).
constexpr uint32_t kNoKeyCode = 0xFFFFFFFF;

// The keyboard code of the function in bytes 0..39 of `entry` (the Fn half is not looked at);
// macros are looked up in `macros` (none: every macro is "not found"). kNoKeyCode when the
// function has no code.
uint32_t KbKeyCode(const KeyEntry& entry, const MacroList* macros);

// The key's Fn-layer function as an entry of its own (bytes 40..79 moved to 0..39), keeping
// the key's matrix index.
KeyEntry FnFunctionOf(const KeyEntry& key);


// Writes the device form of `macro` into out[0..bufferSize) (all of it, zero-padded) and
// returns the bytes it used (events and end mark). bufferSize larger than `out` or below 8
// writes nothing and gives 0.
int KbMacroToDevice(const MacroRecord& macro, std::span<uint8_t> out, size_t bufferSize);

}  // namespace pexon
