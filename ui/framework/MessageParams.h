// Packing of message parameters as the program's windows read them: two 16-bit halves in a
// wParam (control id and notification code of WM_COMMAND) or an lParam (the x and y of a
// mouse message, signed, so positions left of or above a window stay negative).
#pragma once

#include <cstdint>

namespace pexon {

constexpr std::uintptr_t MakeWParam(std::uint16_t nLow, std::uint16_t nHigh) {
    return std::uintptr_t(nLow) | (std::uintptr_t(nHigh) << 16);
}

constexpr std::intptr_t MakeLParam(int nLow, int nHigh) {
    return std::intptr_t(std::uint32_t(std::uint16_t(nLow)) |
                         (std::uint32_t(std::uint16_t(nHigh)) << 16));
}

constexpr std::uint16_t LoWord(std::uint64_t value) { return std::uint16_t(value & 0xFFFF); }
constexpr std::uint16_t HiWord(std::uint64_t value) { return std::uint16_t((value >> 16) & 0xFFFF); }

// The signed x and y of a mouse message.
constexpr int ParamX(std::intptr_t lParam) { return std::int16_t(LoWord(std::uint64_t(lParam))); }
constexpr int ParamY(std::intptr_t lParam) { return std::int16_t(HiWord(std::uint64_t(lParam))); }

}  // namespace pexon
