/*
 * Turns the lighting pages' brightness slider values into factors in tenths, advances the three
 * effects that the mouse and the pad share by one timer step, and gives their timer periods by
 * speed. Each StepLight keeps its progress inside the light object, so the caller must keep that
 * object from one step to the next.
 */
#include "preview/LightEffects.h"

#include "preview/PreviewColor.h"

#include <algorithm>

namespace pexon {

// Only the eight exact steps count: 53 gives (53 - 5) / 16 + 1 = 4, while 54 gives 9.
int MouseBrightnessFactor(int nBrightness) {
    // 5, 21, 37, … 117: sixteen apart from 5.
    if (nBrightness >= 5 && nBrightness <= 117 && (nBrightness - 5) % 16 == 0) return (nBrightness - 5) / 16 + 1;
    return 9;
}

int PadBrightnessFactor(int nBrightness) {
    switch (nBrightness) {
    case 32: return 2;
    case 80: return 5;
    case 112: return 8;
    default: return 10;
    }
}

void StepLight(const StaticLight& light, ColorRef& single) { single = light.colour; }

// The colour at the current position is shown before the position advances. At total the position
// returns to 0, so with 200 positions the 201st step repeats the first colour.
void StepLight(CycleLight& light, ColorRef& single) {
    single = GradientColor(light.list, light.total, light.position);
    if (++light.position >= light.total) light.position = 0;
}

// With an empty list the colour is black and the index stays 0.
void StepLight(BreathingLight& light, ColorRef& single) {
    const int nCount = int(light.list.size());
    if (light.index >= nCount) light.index = 0;
    single = nCount > 0 ? light.list[std::size_t(light.index)] : 0;
    light.level += light.bRising ? 5 : -5;
    // Falling from 255, the level reaches 20 after 47 steps. There the next colour is chosen and
    // the level turns upward. The new colour shows from the next call, because the colour was
    // already read above.
    if (light.level <= light.lowest) {
        if (++light.index >= nCount) light.index = 0;
        light.bRising = true;
    }
    if (light.level >= light.highest) light.bRising = false;
}

// Channels are scaled with integer division: a channel of 200 at level 128 gives 25600 / 255 =
// 100.
ColorRef AtLevel(ColorRef c, int nLevel) {
    const int n = std::clamp(nLevel, 0, 255);
    return MakeRgb(std::uint8_t(RedOf(c) * n / 255), std::uint8_t(GreenOf(c) * n / 255), std::uint8_t(BlueOf(c) * n / 255));
}

// Speeds outside 1..3 give 0.
int CycleInterval(int nSpeed) {
    switch (nSpeed) {
    case 1: return 200;
    case 2: return 100;
    case 3: return 30;
    default: return 0;
    }
}

int BreathingInterval(int nSpeed) {
    switch (nSpeed) {
    case 1: return 70;
    case 2: return 50;
    case 3: return 30;
    default: return 0;
    }
}

}  // namespace pexon
