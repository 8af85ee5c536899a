// Small value types shared by every layer: rectangles, points and colours laid out as the
// program's records store them (32-bit little-endian fields).
#pragma once

#include <cstdint>

namespace pexon {

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
static_assert(sizeof(Rect) == 16);

struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
static_assert(sizeof(Point) == 8);

// Colours: red in bits 0..7, green in 8..15, blue in 16..23 (0x00BBGGRR).
using ColorRef = uint32_t;

constexpr ColorRef MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr uint8_t RedOf(ColorRef c) { return uint8_t(c & 0xFF); }
constexpr uint8_t GreenOf(ColorRef c) { return uint8_t((c >> 8) & 0xFF); }
constexpr uint8_t BlueOf(ColorRef c) { return uint8_t((c >> 16) & 0xFF); }

}  // namespace pexon
