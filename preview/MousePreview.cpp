/*
 * Builds the mouse preview from the lighting page's settings and animates it. BuildMousePreview
 * picks a timer interval and a typed light for the effect number, and CMousePreview keeps that
 * record together with 146 band colours. Step writes all the bands for the wave, comet and scroll
 * effects, and only band 0 for the others. ColourOfRow then maps a picture row to its band.
 * SetRecord blackens the bands, so a new record shows black until its first Step. Breathing is
 * dimmed by its level when it is read, not in the bands.
 */
#include "preview/MousePreview.h"

#include "preview/PreviewColor.h"

#include <algorithm>

namespace pexon {
namespace {

// The seven default colours used by the wave, comet, cycle and scroll effects.
constexpr std::array<ColorRef, 7> kMouseDefaults = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080,
                                                    0x6A03FA, 0x03C6FA, 0xFFFFFF};
// Green alternating with black, so the striped wave shows bright bands and dark bands in turn.
constexpr std::array<ColorRef, 8> kMouseStripes = {0x00FF00, 0, 0x00FF00, 0, 0x00FF00, 0, 0x00FF00, 0};

template <std::size_t N>
std::array<ColorRef, N> Scaled(std::array<ColorRef, N> list, int nFactor) {
    for (ColorRef& c : list) c = ScaleColor(c, nFactor);
    return list;
}

// A value for speed 1, 2 or 3; any other speed (0 when the slider is out of range) gives nOther.
int BySpeed(int nSpeed, int n1, int n2, int n3, int nOther) {
    switch (nSpeed) {
    case 1: return n1;
    case 2: return n2;
    case 3: return n3;
    default: return nOther;
    }
}

// Each band starts nSpacing phase units after the band above it, so with spacing 2 band 10 starts
// at 20. Direction 2 reverses the offsets, which starts band 145 at 0. An out-of-range speed gives
// phaseStep 0, which freezes the wave.
template <std::size_t N>
MouseWave MakeWave(const std::array<ColorRef, N>& list, int nSpacing, const LightPreviewInputs& in) {
    MouseWave wave;
    wave.list.assign(list.begin(), list.end());
    wave.phaseStep = BySpeed(in.speed, 5, 10, 18, 0);
    for (int b = 0; b < kMouseBands; ++b) {
        wave.phase[std::size_t(b)] = nSpacing * (in.direction == 2 ? kMouseBands - 1 - b : b);
    }
    return wave;
}

MouseComet MakeComet(int nFactor, bool bBounce, int nSpeed) {
    MouseComet comet;
    comet.list = Scaled(kMouseDefaults, nFactor);
    comet.bBounce = bBounce;
    comet.headStep = BySpeed(nSpeed, 2, 4, 6, 0);
    return comet;
}

// The two colours show in turn, one per step; an index outside 0..1 restarts at the first colour.
void StepLight(MouseAlternating& light, ColorRef& single) {
    if (light.index < 0 || light.index >= 2) light.index = 0;
    single = light.colours[std::size_t(light.index)];
    light.index = (light.index + 1) % 2;
}

// Each band reads the gradient at its own phase out of 1000 and then advances. Only a phase above
// 1000 wraps, so 995 + 10 becomes 5, while a phase of exactly 1000 stays for one step.
void StepLight(MouseWave& wave, std::array<ColorRef, kMouseBands>& bands) {
    for (std::size_t b = 0; b < bands.size(); ++b) {
        int& phase = wave.phase[b];
        bands[b] = GradientColor(wave.list, 1000, phase);
        phase += wave.phaseStep;
        if (phase > 1000) phase -= 1000;
    }
}

// A band j places behind the head is shaded at distance fade + 5j. The shade fades from the
// current colour to black at kTail (420), so the tail spans 84 bands.
void StepLight(MouseComet& comet, std::array<ColorRef, kMouseBands>& bands) {
    if (comet.index < 0 || comet.index >= int(comet.list.size())) comet.index = 0;
    const std::array<ColorRef, 2> fading = {comet.list[std::size_t(comet.index)], 0};
    auto shade = [&fading](int x) { return x > MouseComet::kTail ? ColorRef(0) : GradientColor(fading, MouseComet::kTail, x); };
    // The head may run past the last band before the tail fades; those bands are never shown.
    auto put = [&bands](int nBand, ColorRef c) {
        if (nBand >= 0 && nBand < kMouseBands) bands[std::size_t(nBand)] = c;
    };
    auto nextColour = [&comet] { comet.index = (comet.index + 1) % int(comet.list.size()); };
    if (comet.direction == 2) {
        for (int j = 0; j <= comet.head; ++j) put(comet.head - j, shade(comet.fade + 5 * j));
        // Going down, the head moves on until it passes band 145. From 0 at step 4 it reaches 148.
        if (comet.head < kMouseBands) {
            comet.head += comet.headStep;
        } else {
            // Once the head has left the bands, the whole tail dims together. At headStep 4 the
            // fade grows by 20 per step and passes 420 after 22 steps.
            comet.fade += 5 * comet.headStep;
            if (comet.fade > MouseComet::kTail) {
                nextColour();
                comet.head = 0;
                comet.fade = 0;
                if (comet.bBounce) {
                    comet.direction = 1;
                    comet.head = kMouseBands - 1;
                }
            }
        }
    } else {
        // Going up, the head stops once it is no further than headStep from the top. From 145 at
        // step 4 it stops at band 1, and the fade starts there.
        for (int j = 0; j <= kMouseBands - 1 - comet.head; ++j) put(comet.head + j, shade(comet.fade + 5 * j));
        if (comet.head > comet.headStep) {
            comet.head -= comet.headStep;
        } else {
            comet.fade += 5 * comet.headStep;
            if (comet.fade > MouseComet::kTail) {
                nextColour();
                comet.head = kMouseBands - 1;
                comet.fade = 0;
                if (comet.bBounce) {
                    comet.direction = 2;
                    comet.head = 0;
                }
            }
        }
    }
}

void StepLight(MouseScroll& scroll, std::array<ColorRef, kMouseBands>& bands) {
    constexpr std::size_t kCount = std::tuple_size_v<decltype(scroll.list)>;
    std::array<ColorRef, kCount> rotated{};
    // Rotating by start moves every colour one band-span further up the mouse on each step, and
    // after seven steps the pattern is back where it began.
    for (std::size_t j = 0; j < kCount; ++j) rotated[j] = scroll.list[(std::size_t(scroll.start) + j) % kCount];
    // Bands 141 to 145 lie past the span: the gradient gives them its last colour.
    for (std::size_t b = 0; b < bands.size(); ++b) bands[b] = GradientColor(rotated, MouseScroll::kSpan, int(3 * b));
    scroll.start = (scroll.start + 1) % int(kCount);
}

}  // namespace

// Effect numbers without a case (5, 7 and 11 on) give interval 0 and NoLight. Breathing, cycle and
// alternating take their colours unscaled by brightness.
MousePreviewRecord BuildMousePreview(const LightPreviewInputs& in) {
    const int f = MouseBrightnessFactor(in.brightness);
    switch (in.effect) {
    case 0: return {20, MakeWave(WithFirstAgain(Scaled(kMouseDefaults, f)), 2, in)};
    case 1: return {0, StaticLight{ScaleColor(in.Colour(0), f)}};
    case 2: return {BreathingInterval(in.speed), BreathingLight{.list = in.colours}};
    case 3: return {18, MakeComet(f, true, in.speed)};
    case 4: return {CycleInterval(in.speed), CycleLight{.list = WithFirstAgain(kMouseDefaults)}};
    case 6:
        return {BySpeed(in.speed, 350, 250, 150, 0), MouseAlternating{.colours = {in.Colour(0), in.Colour(1)}}};
    case 8: return {20, MakeWave(WithFirstAgain(Scaled(kMouseStripes, f)), 4, in)};
    // Unlike the other speed-dependent effects, scrolling falls back to 500 ms for an out-of-range
    // speed.
    case 9: return {BySpeed(in.speed, 600, 400, 150, 500), MouseScroll{.list = Scaled(kMouseDefaults, f)}};
    case 10: return {18, MakeComet(f, false, in.speed)};
    default: return {};
    }
}

// kTypes is indexed by the variant's alternative index, so its entries must follow the order of
// MouseEffect's alternatives.
int MousePreviewType(const MouseEffect& effect) {
    static constexpr int kTypes[] = {0, 1, 2, 3, 4, 5, 8, 9};
    return kTypes[effect.index()];
}

void CMousePreview::SetRecord(MousePreviewRecord record) {
    m_record = std::move(record);
    m_bands.fill(0);
}

// NoLight does nothing; the three band effects fill all the bands, and every other effect writes
// band 0.
void CMousePreview::Step() {
    std::visit(
        [this](auto& light) {
            using T = std::decay_t<decltype(light)>;
            if constexpr (std::is_same_v<T, NoLight>) {
            } else if constexpr (std::is_same_v<T, MouseWave> || std::is_same_v<T, MouseComet> ||
                                 std::is_same_v<T, MouseScroll>) {
                StepLight(light, m_bands);
            } else {
                StepLight(light, m_bands[0]);
            }
        },
        m_record.effect);
}

bool CMousePreview::Tints() const { return !std::holds_alternative<NoLight>(m_record.effect); }

// Row y uses band y / 3, wrapping modulo 146, and negative rows use band 0. For example, row 440
// gives band 146, which wraps to 0.
ColorRef CMousePreview::ColourOfRow(int y) const {
    const MouseEffect& effect = m_record.effect;
    if (std::holds_alternative<NoLight>(effect)) return 0;
    if (const auto* pBreathing = std::get_if<BreathingLight>(&effect)) return AtLevel(m_bands[0], pBreathing->level);
    if (std::holds_alternative<MouseWave>(effect) || std::holds_alternative<MouseComet>(effect) ||
        std::holds_alternative<MouseScroll>(effect)) {
        return m_bands[std::size_t((std::max(y, 0) / kMouseRowsPerBand) % kMouseBands)];
    }
    return m_bands[0];
}

}  // namespace pexon
