// A macro record turned into one of the mouse's macro buffers: loop count, then two bytes per
// event (four when the delay is too long for the short form), then an end mark.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "macro/MacroRecord.h"

namespace pexon {

// The longest delay the four-byte form can carry: it holds the hundreds in one byte.
constexpr uint32_t kMouseMaxMacroDelay = 25599;

// Writes the whole buffer (out.size() bytes, zero after the end mark) and returns the end
// mark's position + 1; 0 with nothing written for an unknown `macProtocol` (1: short delays
// in 10 ms units up to 1270 ms, 2: in 1 ms units up to 127 ms) or a buffer too small to hold
// the loop count and the end mark.
int MouseMacroBuffer(const MacroRecord& macro, std::span<uint8_t> out, int macProtocol);

}  // namespace pexon
