// The keyboard preview's animation: the key cells it lights (CKbLights) and one step of every
// effect on them. The picture keeps a CKbLights beside its cells, runs a step on each tick of
// its timer and repaints the cells whose colour or alpha the step changed:
//
//     StartKeyboardPreview(rec, lights);        // when a record is handed over
//     StepKeyboardPreview(rec, lights, random); // once at once, then on every tick
#pragma once

#include "preview/KeyboardPreview.h"
#include "preview/PreviewColor.h"

#include <array>
#include <cstdint>
#include <span>

namespace pexon {

// Colour and alpha of each of the picture's 150 cells, and the key code of each key cell.
class CKbLights {
public:
    struct Light {
        ColorRef colour = 0;  // 0 = unlit
        std::uint8_t alpha = 200;
        friend bool operator==(const Light&, const Light&) = default;
    };

    CKbLights() { m_cellOfCode.fill(-1); }

    // The keys of the picture: cell n carries codes[n]; cells past the list are no key. The
    // first cell with a code answers for it.
    void SetKeys(std::span<const int> codes);
    int KeyCount() const { return m_nKeyCount; }
    // The first cell whose key has that code, -1 when no key has it.
    int CellOfCode(int nCode) const {
        return (nCode >= 0 && nCode < int(m_cellOfCode.size())) ? m_cellOfCode[std::size_t(nCode)] : -1;
    }

    const Light& operator[](int n) const { return m_lights[std::size_t(n)]; }
    // Writes outside the 150 cells are dropped.
    void SetColour(int n, ColorRef colour);
    void SetAlpha(int n, int alpha);
    void SetLight(int n, ColorRef colour, int alpha);
    // The colours of the first nCells cells (all of them by default) become 0.
    void ClearColours(int nCells = kKbPreviewCells);
    void FillAlpha(int alpha);

private:
    std::array<Light, kKbPreviewCells> m_lights{};
    std::array<std::int16_t, 256> m_cellOfCode{};
    int m_nKeyCount = 0;
};

// A handed-over record starts on unlit cells at alpha 200 (breathing: at its highest alpha).
void StartKeyboardPreview(const KeyboardPreview& rec, CKbLights& lights);

// One step of the record's animation on the lights, advancing the record's own state. Random
// colours and keys come from `random`. False when the record has nothing to animate (the
// empty record), so there is nothing to repaint.
bool StepKeyboardPreview(KeyboardPreview& rec, CKbLights& lights, CPreviewRandom& random);

}  // namespace pexon
