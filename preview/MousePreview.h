// The mouse picture's lighting preview: the record the mouse lighting page builds from its
// settings (one typed record per effect), and the animation the picture steps on its timer.
// The light runs in 146 bands of 3 picture rows each, top to bottom; the single-colour effects
// use band 0 for the whole mouse.
#pragma once

#include "preview/LightEffects.h"

#include <array>
#include <variant>
#include <vector>

namespace pexon {

inline constexpr int kMouseBands = 146;
inline constexpr int kMouseRowsPerBand = 3;

struct MouseAlternating {
    std::array<ColorRef, 2> colours{};
    int index = 0;
};

// A gradient that runs along the bands: every band has its own phase in 0..1000.
struct MouseWave {
    std::vector<ColorRef> list;  // the colours with the first appended
    int phaseStep = 0;
    std::array<int, kMouseBands> phase{};
};

// A lit head that runs along the bands leaving a fading tail, then fades out; with bounce it
// comes back the other way.
struct MouseComet {
    static constexpr int kTail = 420;
    std::array<ColorRef, 7> list{};
    int index = 0;
    int direction = 2;  // 2 downwards, 1 upwards
    bool bBounce = false;
    int headStep = 0;
    int head = 0;
    int fade = 0;
};

// The seven colours as a gradient down the mouse, rotated by one colour each step.
struct MouseScroll {
    static constexpr int kSpan = 420;
    std::array<ColorRef, 7> list{};
    int start = 0;
};

using MouseEffect =
    std::variant<NoLight, StaticLight, CycleLight, BreathingLight, MouseAlternating, MouseWave, MouseComet, MouseScroll>;

struct MousePreviewRecord {
    int interval = 0;  // ms between steps; 0: stepped once
    MouseEffect effect;
};

// The record for the page's settings; effects without a preview give none.
MousePreviewRecord BuildMousePreview(const LightPreviewInputs& in);
// The record's type number as the pictures know it (0 none, 1 static, 2 cycle, 3 breathing,
// 4 alternating, 5 wave, 8 comet, 9 scrolling gradient).
int MousePreviewType(const MouseEffect& effect);

class CMousePreview {
public:
    CMousePreview() = default;
    // Takes the record; every band starts black.
    void SetRecord(MousePreviewRecord record);
    const MousePreviewRecord& Record() const { return m_record; }
    int Interval() const { return m_record.interval; }

    // One animation step.
    void Step();
    // Whether the picture is tinted at all.
    bool Tints() const;
    // The colour of the light on picture row y (row 0 at the top).
    ColorRef ColourOfRow(int y) const;
    const std::array<ColorRef, kMouseBands>& Bands() const { return m_bands; }

private:
    MousePreviewRecord m_record;
    std::array<ColorRef, kMouseBands> m_bands{};
};

}  // namespace pexon
