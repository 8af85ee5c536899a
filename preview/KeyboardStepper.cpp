/*
 * Advances a keyboard preview record by one tick on a CKbLights grid of 150 cells.
 * StepKeyboardPreview visits the record's variant with a CStepper, whose overload for the held
 * effect writes colours and alphas into the lights and moves the record's own counters forward, so
 * the record carries all animation state from tick to tick. Effects that name keys by code go
 * through CellOfCode, filled by SetKeys, and the setters drop any cell outside the grid, so a code
 * the keyboard lacks lights nothing. StartKeyboardPreview resets colours and alpha before the
 * first step.
 */
#include "preview/KeyboardStepper.h"

#include <algorithm>

namespace pexon {

namespace {

constexpr ColorRef kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kMagenta = 0xFF00FF, kYellow = 0x00FFFF,
                   kCyan = 0xFFFF00, kWhite = 0xFFFFFF;
// Random colours of the trail, frames, rain and breathing.
constexpr ColorRef kPalette4[] = {kRed, kGreen, kBlue, kMagenta};
// Random colours of the static effect.
constexpr ColorRef kPalette6a[] = {kRed, kGreen, kBlue, kMagenta, kYellow, kWhite};
// Random colours of the twinkle.
constexpr ColorRef kPalette6b[] = {kRed, kCyan, kGreen, kYellow, kBlue, kMagenta};

// The first nCount entries of a record's colour list, never more than it holds.
template <std::size_t N>
std::span<const ColorRef> ListOf(const std::array<ColorRef, N>& list, int nCount) {
    // Clamps the count into 0 .. N so the span never runs past the array: a count of 9 on a
    // 7-entry list gives 7 entries, a negative count gives none.
    return std::span<const ColorRef>(list.data(), std::size_t(std::clamp(nCount, 0, int(N))));
}

// Keys a preview may light: the picture's keys, at most as many as a record has room for.
int PreviewKeys(const CKbLights& lights) { return std::min(lights.KeyCount(), kKbPreviewKeys); }

// A visitor with one overload per record type, each returning whether it drew anything;
// m_nInterval is the record's ms per tick, which only the waves use to move their clocks.
class CStepper {
public:
    CStepper(CKbLights& lights, CPreviewRandom& random, int nInterval)
        : m_lights(lights), m_random(random), m_nInterval(nInterval) {}

    // The empty record draws nothing and returns false, so the picture has nothing to repaint.
    bool operator()(std::monostate&) { return false; }

    bool operator()(KbStaticFx& fx) {
        const int n = PreviewKeys(m_lights);
        // Random colours are drawn once for all 140 slots, whatever the key count, and bDrawn
        // keeps them fixed on later ticks; each pick is chosen against the one before it.
        if (fx.bRandom && !fx.bDrawn) {
            ColorRef previous = 0;
            for (ColorRef& c : fx.colours) {
                previous = m_random.PickOther(kPalette6a, previous);
                c = ScaleColor(previous, fx.nFactor);
            }
            fx.bDrawn = true;
        }
        for (int i = 0; i < n; ++i) m_lights.SetColour(i, fx.colours[std::size_t(i)]);
        return true;
    }

    // One colour for every key per step; nStep wraps to 0 after nSteps, so 200 steps run 0 .. 199.
    bool operator()(KbColourCycleFx& fx) {
        const ColorRef colour = GradientColor(ListOf(fx.list, fx.nCount), fx.nSteps, fx.nStep);
        for (int i = 0; i < m_lights.KeyCount(); ++i) m_lights.SetLight(i, colour, fx.nAlpha);
        if (++fx.nStep >= fx.nSteps) fx.nStep = 0;
        return true;
    }

    bool operator()(KbBreathingFx& fx) {
        const int n = m_lights.KeyCount();
        const auto list = ListOf(fx.list, fx.nCount);
        // Without bRandom every key takes the list colour at nIndex on each step; with it, the
        // per-key colours are set once and then left alone.
        if (!fx.bRandom) {
            const ColorRef colour = fx.nIndex >= 0 && fx.nIndex < int(list.size()) ? list[std::size_t(fx.nIndex)] : 0;
            for (int i = 0; i < n; ++i) m_lights.SetColour(i, colour);
        } else if (!fx.bRandomDone) {
            ColorRef previous = 0;
            for (int i = 0; i < n; ++i) {
                previous = m_random.PickOther(kPalette4, previous);
                m_lights.SetColour(i, previous);
            }
            fx.bRandomDone = true;
        }
        // All keys start at the same alpha and move by the same delta, so key 0 stands for all of
        // them. From 200 falling by 2 it reaches 4 after 98 steps, 4 < 5 turns it rising and moves
        // the colour on, and it turns back down at 202 > 200.
        const int nDelta = fx.bRising ? 2 : -2;
        for (int i = 0; i < n; ++i) m_lights.SetAlpha(i, m_lights[i].alpha + nDelta);
        const int nAlpha0 = m_lights[0].alpha;
        if (nAlpha0 < fx.nMinAlpha) {
            fx.nIndex = (fx.bRandom || fx.nIndex + 1 >= int(list.size())) ? 0 : fx.nIndex + 1;
            fx.bRising = true;
        }
        if (nAlpha0 > fx.nMaxAlpha) fx.bRising = false;
        return true;
    }

    bool operator()(KbTrailFx& fx) {
        // Clears every colour each step, then lights up to 12 path keys from nPos backwards;
        // positions before the path's start are skipped, so at nPos 3 only four keys show.
        m_lights.ClearColours();
        const int nLength = int(fx.path.size());
        ColorRef previous = 0;
        for (int i = 0; i < 12; ++i) {
            const int nAt = fx.nPos - i;
            if (nAt < 0 || nAt >= nLength) continue;
            const ColorRef colour = fx.bRandom ? m_random.PickOther(kPalette4, previous) : fx.colour;
            previous = colour;
            m_lights.SetColour(m_lights.CellOfCode(fx.path[std::size_t(nAt)]), ScaleColor(colour, fx.nFactor));
        }
        if (++fx.nPos >= nLength) fx.nPos = 0;
        return true;
    }

    bool operator()(KbWaveFx& fx) {
        const auto list = ListOf(fx.list, fx.nCount);
        const int nSpan = fx.nHold + fx.nFade;
        const int nPeriod = int(list.size()) * nSpan;
        // An empty list or zero span would divide by zero below, so such a record draws nothing
        // but still counts as a step.
        if (nPeriod <= 0 || nSpan <= 0) return true;
        const int nInterval = std::max(m_nInterval, 1);
        // Blend steps per tick: the blend runs through its steps in the fade's ticks.
        const int nAdvance = fx.nBlendSteps / std::max(fx.nFade / nInterval, 1);
        const int nGroups = std::clamp(fx.nGroups, 0, KbWaveFx::kMaxGroups);
        for (int g = 0; g < nGroups; ++g) {
            KbKeyGroup& group = fx.groups[std::size_t(g)];
            if (group.nTime >= nPeriod || group.nTime < 0) group.nTime = 0;
            // i is the colour whose span the group's clock is in and u the ms into that span.
            // ColumnWave at speed 1: span 1200, hold 600; at 1500 ms i = 1, u = 300, holding
            // colour 1; at 1900 ms u = 700, blending colour 1 into colour 2.
            const std::size_t i = std::size_t(group.nTime / nSpan);
            const int u = group.nTime - int(i) * nSpan;
            ColorRef colour;
            if (u < fx.nHold) {
                colour = list[i];
                group.nBlendPos = 0;
            } else {
                // The modulo makes the last colour blend back into the first.
                colour = BlendColor(list[i], list[(i + 1) % list.size()], fx.nBlendSteps, group.nBlendPos);
                group.nBlendPos += nAdvance;
            }
            group.nTime += nInterval;
            for (std::uint8_t nCode : group.keys) m_lights.SetLight(m_lights.CellOfCode(nCode), colour, fx.nAlpha);
        }
        return true;
    }

    bool operator()(KbFramesFx& fx) {
        m_lights.ClearColours();
        const int nFrames = int(fx.frames.size());
        if (nFrames == 0) return true;
        // After the last frame has been shown, the next step starts again at nRestart, clamped
        // into the table.
        if (fx.nFrame >= nFrames || fx.nFrame < 0) fx.nFrame = std::clamp(fx.nRestart, 0, nFrames - 1);
        LightFrame(fx, fx.frames[std::size_t(fx.nFrame)], fx.nFactor);
        // The previous frame is drawn after the current one, so a key in both ends up at the
        // dimmer factor.
        if (fx.nFrame >= 1) LightFrame(fx, fx.frames[std::size_t(fx.nFrame) - 1], fx.nFactor - 4);
        ++fx.nFrame;
        return true;
    }

    bool operator()(KbRainFx& fx) {
        const int nColumns = std::clamp(fx.nColumns, 0, KbRainFx::kMaxColumns);
        std::array<int, KbRainFx::kMaxColumns> idle{};
        int nIdle = 0;
        ColorRef previous = 0;
        for (int j = 0; j < nColumns; ++j) {
            KbRainColumn& column = fx.columns[std::size_t(j)];
            const int nKeys = int(column.keys.size());
            // nState -1 is idle; 0 .. nKeys - 1 lights that key and clears the one above; nKeys
            // clears the last key and goes idle. A one-key column lights its key, then goes dark
            // and idle on the next step.
            if (column.nState < 0) {
                idle[std::size_t(nIdle++)] = j;
            } else if (column.nState < nKeys) {
                const ColorRef colour = fx.bRandom ? m_random.PickOther(kPalette4, previous) : fx.colour;
                previous = colour;
                m_lights.SetColour(CellOf(column, column.nState), ScaleColor(colour, fx.nFactor));
                if (column.nState >= 1) m_lights.SetColour(CellOf(column, column.nState - 1), 0);
                ++column.nState;
            } else {
                if (nKeys > 0) m_lights.SetColour(CellOf(column, nKeys - 1), 0);
                column.nState = -1;
            }
        }
        // All but two idle columns start a drop; a column drawn twice starts once.
        for (int k = 0; k < nIdle - 2; ++k) fx.columns[std::size_t(idle[m_random.Next() % unsigned(nIdle)])].nState = 0;
        return true;
    }

    bool operator()(KbTwinkleFx& fx) {
        const int n = PreviewKeys(m_lights);
        if (n > 0) {
            for (int k = 0; k < std::clamp(fx.nKeysPerTick, 0, n); ++k) {
                // Twinkle lights nKeysPerTick random keys at full alpha, then every lit key, new
                // ones included, fades by nDecrement. With max 40 and decrement 1, a key shows 39
                // first and is out after 40 ticks.
                KbTwinkleState& state = fx.states[m_random.Next() % unsigned(n)];
                state.nAlpha = fx.nMaxAlpha;
                if (fx.bRandom) {
                    fx.lastRandom = m_random.PickOther(kPalette6b, fx.lastRandom);
                    state.colour = fx.lastRandom;
                } else {
                    state.colour = fx.colour;
                }
            }
        }
        for (int i = 0; i < n; ++i) {
            KbTwinkleState& state = fx.states[std::size_t(i)];
            if (state.nAlpha == 0) continue;
            state.nAlpha -= fx.nDecrement;
            // The step that reaches 0 still writes alpha 0, so the key goes dark before later
            // steps skip it.
            if (state.nAlpha < 1) state.nAlpha = 0;
            m_lights.SetLight(i, state.colour, state.nAlpha);
        }
        return true;
    }

private:
    int CellOf(const KbRainColumn& column, int nKey) const {
        return m_lights.CellOfCode(column.keys[std::size_t(nKey)]);
    }

    void LightFrame(const KbFramesFx& fx, KbKeyList keys, int nFactor) {
        for (std::uint8_t nCode : keys) {
            // Pick may repeat the colour of the key before, unlike the PickOther used elsewhere.
            const ColorRef colour = fx.bRandom ? m_random.Pick(kPalette4) : fx.colour;
            m_lights.SetColour(m_lights.CellOfCode(nCode), ScaleColor(colour, nFactor));
        }
    }

    CKbLights& m_lights;
    CPreviewRandom& m_random;
    int m_nInterval;
};

}  // namespace

// The key count is capped at 150 cells and the old map is wiped first; codes outside 1 .. 255 map
// to no cell, and for a repeated code only its first cell is kept.
void CKbLights::SetKeys(std::span<const int> codes) {
    m_nKeyCount = int(std::min(codes.size(), m_lights.size()));
    m_cellOfCode.fill(-1);
    for (int n = 0; n < m_nKeyCount; ++n) {
        const int nCode = codes[std::size_t(n)];
        if (nCode > 0 && nCode < int(m_cellOfCode.size()) && m_cellOfCode[std::size_t(nCode)] < 0) {
            m_cellOfCode[std::size_t(nCode)] = std::int16_t(n);
        }
    }
}

void CKbLights::SetColour(int n, ColorRef colour) {
    if (n >= 0 && n < kKbPreviewCells) m_lights[std::size_t(n)].colour = colour;
}

void CKbLights::SetAlpha(int n, int alpha) {
    // Alpha is clamped into 0 .. 255, so a breathing alpha that overshoots stays at 255.
    if (n >= 0 && n < kKbPreviewCells) m_lights[std::size_t(n)].alpha = std::uint8_t(std::clamp(alpha, 0, 255));
}

void CKbLights::SetLight(int n, ColorRef colour, int alpha) {
    SetColour(n, colour);
    SetAlpha(n, alpha);
}

void CKbLights::ClearColours(int nCells) {
    for (int n = 0; n < std::clamp(nCells, 0, kKbPreviewCells); ++n) m_lights[std::size_t(n)].colour = 0;
}

void CKbLights::FillAlpha(int alpha) {
    for (int n = 0; n < kKbPreviewCells; ++n) SetAlpha(n, alpha);
}

// Breathing starts at its highest alpha, so its first step falls; other records start at 200.
void StartKeyboardPreview(const KeyboardPreview& rec, CKbLights& lights) {
    lights.ClearColours();
    const auto* pBreathing = std::get_if<KbBreathingFx>(&rec.fx);
    lights.FillAlpha(pBreathing ? pBreathing->nMaxAlpha : 200);
}

bool StepKeyboardPreview(KeyboardPreview& rec, CKbLights& lights, CPreviewRandom& random) {
    // A new CStepper per step carries the record's interval; the held overload's result is
    // returned as is.
    return std::visit(CStepper(lights, random, rec.nInterval), rec.fx);
}

}  // namespace pexon
