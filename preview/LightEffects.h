// What the mouse and pad lighting pages tell a preview builder, the brightness factors, and
// the three effects both pictures animate alike: a static colour, the colour cycle and
// breathing. Each writes the picture's single colour.
#pragma once

#include "platform/Types.h"

#include <array>
#include <vector>

namespace pexon {

// A lighting page's settings when it builds a preview.
struct LightPreviewInputs {
    int effect = 0;                // the effect number
    std::vector<ColorRef> colours; // the selected swatches' colours, in swatch order
    int speed = 0;                 // 1..3, 0 when the slider stands outside its range
    int brightness = 0;            // the brightness slider's value
    int direction = 0;             // mouse: 1 up, 2 down; pad: 3 clockwise, 4 anticlockwise

    // Swatch i's colour; black past the selected ones.
    ColorRef Colour(std::size_t i) const { return i < colours.size() ? colours[i] : 0; }
};

// The brightness in tenths: the mouse's eight lower steps give 1..8, anything else 9.
int MouseBrightnessFactor(int nBrightness);
// The pad's three lower steps give 2, 5 and 8, anything else (full brightness) 10.
int PadBrightnessFactor(int nBrightness);

// No preview: nothing is tinted.
struct NoLight {};

struct StaticLight {
    ColorRef colour = 0;
};

// A gradient through the colour list, one position per step, 200 positions per turn.
struct CycleLight {
    std::array<ColorRef, 8> list{};
    int total = 200;
    int position = 0;
};

// The level falls from 255 to 20 in steps of 5 and rises back; each time it reaches the
// bottom the next colour of the list takes over.
struct BreathingLight {
    std::vector<ColorRef> list;
    bool bRising = false;
    int lowest = 20;
    int highest = 255;
    int level = 255;
    int index = 0;
};

void StepLight(const StaticLight& light, ColorRef& single);
void StepLight(CycleLight& light, ColorRef& single);
void StepLight(BreathingLight& light, ColorRef& single);

// The single colour as breathing shows it: each channel × level / 255.
ColorRef AtLevel(ColorRef c, int nLevel);

// Timer periods by speed.
int CycleInterval(int nSpeed);
int BreathingInterval(int nSpeed);

// The list with its first colour appended once more, so that a gradient through it turns.
template <std::size_t N>
std::array<ColorRef, N + 1> WithFirstAgain(const std::array<ColorRef, N>& list) {
    std::array<ColorRef, N + 1> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = list[i];
    out[N] = list[0];
    return out;
}

}  // namespace pexon
