// The colour arithmetic shared by every lighting preview (mouse, pad and keyboard pictures):
// brightness scaling, the blend between two colours, the gradient through a list of colours,
// the tint of one picture pixel under the light mask, and the random source the animations
// draw their colours from.
#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <random>
#include <span>

namespace pexon {

// Each channel c becomes c·f/10 (integer division): f is the brightness in tenths. Black stays
// black; a negative factor counts as 0 and a channel never goes past 255.
ColorRef ScaleColor(ColorRef c, int f);

// Step k of n from a towards b: each channel a + (b − a)/n·k in single precision, truncated
// toward zero, low 8 bits kept. n below 1 has no steps: the result is a.
ColorRef BlendColor(ColorRef a, ColorRef b, int n, int k);

// The gradient rule: the colour at position p of a gradient through the colours of `list`
// spread evenly over `total` positions. Each segment is trunc(total/(m − 1)) blend steps long.
// Positions up to 0 take the first colour and positions from `total` on the last colour; a gradient too short for one step per segment (total < m − 1) shows the segment's
// first colour instead of dividing by zero. An empty list gives black.
ColorRef GradientColor(std::span<const ColorRef> list, int total, int p);

// The light of colour c over picture pixel p under mask value a (0..255): each channel
// c·a/255 + p·(1 − a/255), truncated. Both colours are 0x00BBGGRR.
ColorRef BlendPixel(ColorRef c, ColorRef p, std::uint8_t a);

// Where the animations draw their random colours from. A picture owns one source, seeded once
// when the picture is made, so picks do not repeat within a second the way a reseed from the
// clock on every step would; tests hand in a source of their own.
class CPreviewRandom {
public:
    virtual ~CPreviewRandom() = default;
    virtual std::uint32_t Next() = 0;

    // list[r mod size]; black for an empty list.
    ColorRef Pick(std::span<const ColorRef> list);
    // A pick that differs from `previous`, drawn again until it does; when no entry of the
    // list differs, `previous` itself.
    ColorRef PickOther(std::span<const ColorRef> list, ColorRef previous);
};

// The program's source: a Mersenne twister seeded from the clock when made.
class CClockRandom final : public CPreviewRandom {
public:
    CClockRandom();
    explicit CClockRandom(std::uint32_t seed) : m_engine(seed) {}
    std::uint32_t Next() override { return std::uint32_t(m_engine()); }

private:
    std::mt19937 m_engine;
};

}  // namespace pexon
