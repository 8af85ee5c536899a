// The pad picture's lighting preview: the record the pad lighting page builds from its
// settings (one typed record per effect) and the animation the picture steps on its timer.
// The pad's light runs along its chain of n cells (counter-clockwise from the top-right
// corner); each cell shows an entry of a colour table at a level, and the single-colour
// effects light the whole border alike.
#pragma once

#include "preview/LightEffects.h"
#include "preview/PreviewColor.h"

#include <array>
#include <variant>
#include <vector>

namespace pexon {

inline constexpr int kPadTableSize = 820;

// The light state of the pad picture. Indices, levels and the table keep their values from
// one record to the next unless an effect writes them.
struct PadCanvas {
    PadCanvas(int nCells, std::array<int, 4> perBand);
    int n = 0;
    std::array<int, 4> perBand{};  // cells of the top, left, bottom and right band
    std::vector<int> index;        // per cell: its entry of the table
    std::vector<int> level;        // per cell: 0..255
    std::array<ColorRef, kPadTableSize> table{};
    ColorRef single = 0;
};

// The rainbow of the pad's colours laid once round the chain; each cell shows its own entry.
struct PadRotating {
    int direction = 3;  // 3 clockwise, 4 anticlockwise
    int step = 0;
    int factor = 10;
};

// The rainbow laid round the chain, its colours rotated by one each step.
struct PadStepping {
    std::array<ColorRef, 8> list{};
    int factor = 10;
    int rotation = 0;
};

// A gradient through four random colours (each differing from the one before).
struct PadRandom {
    std::array<ColorRef, 7> list{};
    int factor = 10;
    ColorRef previousFirst = 0;
};

// Two fronts run from the middle of the top band round both sides to meet at the bottom; the
// pad flashes fully lit, then they retreat.
struct PadFronts {
    static constexpr int kFlashMs = 500;
    int step = 0;
    int factor = 10;
    bool bFlash = false;
    bool bRetreat = false;
    int flashTime = 0;
    int posA = 0;
    int posB = 0;
    std::vector<int> listA;
    std::vector<int> listB;
};

// Five points wander along the rainbow; the chain shows a gradient through their colours.
struct PadFivePoint {
    std::array<ColorRef, 8> list{};
    int advance = 0;
    int factor = 10;
    std::array<int, 5> position{};
};

// A bright run with a soft head goes round the rainbow.
struct PadRunning {
    int direction = 3;
    int advance = 0;
    int factor = 10;
    int start = 0;
};

// The pad's colours one after the other, each followed by black.
struct PadFlashing {
    std::array<ColorRef, 14> list{};
    int position = 0;
};

using PadEffect = std::variant<NoLight, StaticLight, CycleLight, BreathingLight, PadRotating, PadStepping,
                               PadRandom, PadFronts, PadFivePoint, PadRunning, PadFlashing>;

struct PadPreviewRecord {
    int interval = 0;  // ms between steps; 0: stepped once
    PadEffect effect;
};

// The record for the page's settings; effects without a preview give none.
PadPreviewRecord BuildPadPreview(const LightPreviewInputs& in);
// The record's type number as the pictures know it (0 none, 1 static, 2 cycle, 3 breathing,
// 5 rotating, 7 stepping, 8 random, 9 two fronts, 10 five points, 11 running, 12 flashing).
int PadPreviewType(const PadEffect& effect);

class CPadPreview {
public:
    // The chain the light runs along; `random` (kept by reference) gives the random colours.
    CPadPreview(int nCells, std::array<int, 4> perBand, CPreviewRandom& random);
    void UseRandom(CPreviewRandom& random) { m_pRandom = &random; }

    // Takes the record and lays out what it starts from (the rainbow, the cell indices, the
    // fronts' paths) on the canvas.
    void SetRecord(PadPreviewRecord record);
    const PadPreviewRecord& Record() const { return m_record; }
    int Interval() const { return m_record.interval; }

    void Step();
    bool Tints() const;
    // The light of cell i.
    ColorRef CellColour(int i) const;
    const PadCanvas& Canvas() const { return m_canvas; }

private:
    PadCanvas m_canvas;
    CPreviewRandom* m_pRandom;
    PadPreviewRecord m_record;
};

}  // namespace pexon
