/*
 * Builds the pad preview from the lighting page's settings and animates it over a chain of n
 * cells. PadCanvas holds a colour table, a per-cell index into that table, a per-cell level and a
 * single colour. Begin lays out the canvas when SetRecord takes a record, and each Step moves it
 * on. CellColour reads cell i as table[index[i]], dimmed by the level for the fronts and running
 * effects, or as the single colour for static, cycle and breathing. The preview keeps the
 * CPreviewRandom by pointer, so that object must outlive the preview.
 */
#include "preview/PadPreview.h"

#include <algorithm>

namespace pexon {
namespace {

// The seven default colours; a rainbow through them, with the first colour appended, closes the
// chain.
constexpr std::array<ColorRef, 7> kPadDefaults = {0x0000FF, 0x00FF00, 0xFF0000, 0x0080FF,
                                                  0xFF00FF, 0xFFFF00, 0xFFFFFF};
// The nine stops of the gradient that the fronts effect lays over the cells.
constexpr std::array<ColorRef, 9> kTwoTone = {0x0000FF, 0x0000FF, 0x0000FF, 0xFF00FF, 0x00FF00,
                                              0xFF00FF, 0x00FF00, 0xFF00FF, 0x0000FF};

// A value for speed 1, 2 or 3, with nOther for any other speed.
int BySpeed(int nSpeed, int n1, int n2, int n3, int nOther) {
    switch (nSpeed) {
    case 1: return n1;
    case 2: return n2;
    case 3: return n3;
    default: return nOther;
    }
}

// A cell number kept inside the chain.
int Wrap(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }

// Cell i shows table entry i, so the table itself is what appears on the pad.
void SetIndicesToCells(PadCanvas& canvas) {
    for (int i = 0; i < canvas.n; ++i) canvas.index[std::size_t(i)] = i;
}

// Cell i takes position i of n on the gradient, scaled by the brightness factor. Table entries
// past n are left untouched.
template <std::size_t N>
void FillGradient(PadCanvas& canvas, const std::array<ColorRef, N>& list, int nFactor) {
    for (int i = 0; i < canvas.n; ++i) canvas.table[std::size_t(i)] = ScaleColor(GradientColor(list, canvas.n, i), nFactor);
}

void RainbowFill(PadCanvas& canvas, int nFactor) {
    FillGradient(canvas, WithFirstAgain(kPadDefaults), nFactor);
    SetIndicesToCells(canvas);
}

// ---- what each record lays out when the picture takes it ----

void Begin(NoLight&, PadCanvas&) {}
// These records lay out nothing; they write the single colour when they step.
void Begin(StaticLight&, PadCanvas&) {}
void Begin(CycleLight&, PadCanvas&) {}
void Begin(BreathingLight&, PadCanvas&) {}
void Begin(PadRotating& light, PadCanvas& canvas) { RainbowFill(canvas, light.factor); }
void Begin(PadStepping&, PadCanvas& canvas) { SetIndicesToCells(canvas); }
void Begin(PadRandom&, PadCanvas& canvas) { SetIndicesToCells(canvas); }
void Begin(PadFlashing&, PadCanvas&) {}
// Anticlockwise (direction 4) the head starts at the last cell, otherwise at cell 0; an empty
// chain gives 0.
void Begin(PadRunning& light, PadCanvas& canvas) {
    RainbowFill(canvas, light.factor);
    light.start = light.direction == 4 ? std::max(canvas.n - 1, 0) : 0;
}
// Four points start at fifths of the chain and a fifth point starts at 0. With n 100 the points
// are 0, 20, 40, 60 and 0. The first and last points move alike, so the gradient through them
// stays closed.
void Begin(PadFivePoint& light, PadCanvas& canvas) {
    SetIndicesToCells(canvas);
    const int nFifth = canvas.n / 5;
    light.position = {0, nFifth, 2 * nFifth, 3 * nFifth, 0};
}
void Begin(PadFronts& light, PadCanvas& canvas) {
    const int n = canvas.n;
    SetIndicesToCells(canvas);
    std::fill(canvas.level.begin(), canvas.level.end(), 0);
    // From the middle of the top band: A runs down the left side, B back over the top right
    // and up the right side, both to the middle of the bottom band.
    const int b = std::min(canvas.perBand[0] / 2, std::max(n - 1, 0));
    // With perBand {40, 30, 40, 30} and n 140: b is 20 and z is 40 + 30 + 20 = 90. Path A is then
    // cells 20..90 (71 cells), and path B is 20 down to 0 followed by 139 down to 91 (70 cells).
    const int z = std::clamp(canvas.perBand[0] + canvas.perBand[1] + canvas.perBand[2] / 2, b, std::max(n - 1, 0));
    light.listA.clear();
    light.listB.clear();
    if (n > 0) {
        for (int i = b; i <= z; ++i) light.listA.push_back(i);
        for (int i = b; i >= 0; --i) light.listB.push_back(i);
        for (int i = n - 1; i > z; --i) light.listB.push_back(i);
    }
    FillGradient(canvas, kTwoTone, light.factor);
}

// ---- one step of each record ----

void Step(NoLight&, PadCanvas&, CPreviewRandom&) {}
void Step(StaticLight& light, PadCanvas& canvas, CPreviewRandom&) { StepLight(light, canvas.single); }
void Step(CycleLight& light, PadCanvas& canvas, CPreviewRandom&) { StepLight(light, canvas.single); }
void Step(BreathingLight& light, PadCanvas& canvas, CPreviewRandom&) { StepLight(light, canvas.single); }

// Every index moves by step, backwards for direction 4. Crossing the end moves it one step
// further: with n 100 and step 10, index 95 becomes 15.
void Step(PadRotating& light, PadCanvas& canvas, CPreviewRandom&) {
    const int n = canvas.n;
    for (int& index : canvas.index) {
        if (light.direction == 4) {
            index -= light.step;
            if (index < 0) index = index - light.step + n;
        } else {
            index += light.step;
            if (index >= n) index = index - n + light.step;
        }
        // Chains shorter than two steps would leave the chain: kept inside it.
        index = Wrap(index, n);
    }
}

// The seven colours are rotated by one each step and closed with the first, and the whole table is
// refilled. After seven steps the colours are back in their first order.
void Step(PadStepping& light, PadCanvas& canvas, CPreviewRandom&) {
    std::array<ColorRef, 8> rotated{};
    for (std::size_t j = 0; j < 7; ++j) rotated[j] = light.list[(std::size_t(light.rotation) + j) % 7];
    rotated[7] = rotated[0];
    light.rotation = (light.rotation + 1) % 7;
    FillGradient(canvas, rotated, light.factor);
}

// Each PickOther call is given the previous pick, and the first call is given the previous step's
// first pick. The fifth stop repeats the first, which closes the gradient.
void Step(PadRandom& light, PadCanvas& canvas, CPreviewRandom& random) {
    std::array<ColorRef, 5> picks{};
    picks[0] = random.PickOther(light.list, light.previousFirst);
    for (std::size_t j = 1; j < 4; ++j) picks[j] = random.PickOther(light.list, picks[j - 1]);
    picks[4] = picks[0];
    light.previousFirst = picks[0];
    FillGradient(canvas, picks, light.factor);
}

// Lights a front: walking its path from entry `pos` back to the start, the first 21 cells
// rise from 0 in steps of 12 and the rest are fully lit. Positions past the path's end (a
// front one step beyond it) light nothing but still count.
void LightFront(const std::vector<int>& path, int pos, PadCanvas& canvas) {
    for (int k = 0; pos - k >= 0; ++k) {
        const int at = pos - k;
        if (at >= int(path.size())) continue;
        const int cell = path[std::size_t(at)];
        // Cells outside the chain are skipped.
        if (cell >= 0 && cell < canvas.n) canvas.level[std::size_t(cell)] = k < 21 ? 12 * k : 255;
    }
}

// The fronts advance until path A is passed, then all cells flash at full level. Flash time is
// counted in 70 ms per step, the record's interval. After the flash, both fronts retreat until A
// falls below 0, and then they advance again. The step that passes A still draws the fronts; the
// flash starts on the next step.
void Step(PadFronts& light, PadCanvas& canvas, CPreviewRandom&) {
    if (light.bFlash) {
        std::fill(canvas.level.begin(), canvas.level.end(), 255);
        light.flashTime += 70;
        if (light.flashTime >= PadFronts::kFlashMs) {
            light.flashTime = 0;
            light.bFlash = false;
        }
        return;
    }
    if (!light.bRetreat) {
        light.posA += light.step;
        light.posB += light.step;
        // Only path A decides the turn. B moves by the same amount and may end short of its path
        // or past it, which LightFront tolerates.
        if (light.posA >= int(light.listA.size())) light.bFlash = light.bRetreat = true;
    } else {
        light.posA -= light.step;
        light.posB -= light.step;
        if (light.posA < 0) light.bRetreat = false;
    }
    std::fill(canvas.level.begin(), canvas.level.end(), 0);
    LightFront(light.listA, light.posA, canvas);
    LightFront(light.listB, light.posB, canvas);
}

// Each point samples the rainbow at its position and then advances. On reaching n it restarts at 0
// instead of carrying the remainder. The five point colours then become the gradient over the
// chain.
void Step(PadFivePoint& light, PadCanvas& canvas, CPreviewRandom&) {
    std::array<ColorRef, 5> points{};
    for (std::size_t m = 0; m < 5; ++m) {
        points[m] = GradientColor(light.list, canvas.n, light.position[m]);
        light.position[m] += light.advance;
        if (light.position[m] >= canvas.n) light.position[m] = 0;
    }
    FillGradient(canvas, points, light.factor);
}

// Lighting runs forward from start, in pairs of cells. Clockwise, the head rises 10, 26 … 250;
// anticlockwise, it rises 50, 63 … 245. Pairs at 255 follow, dimming by 1 per pair while 2 × pair
// < n − 30.
void Step(PadRunning& light, PadCanvas& canvas, CPreviewRandom&) {
    const int n = canvas.n;
    if (n <= 0) return;
    const int dir = light.direction == 4 ? -1 : 1;
    int cell = Wrap(light.start, n);
    auto lightPair = [&](int nLevel) {
        for (int k = 0; k < 2; ++k) {
            canvas.level[std::size_t(cell)] = nLevel;
            cell = Wrap(cell + dir, n);
        }
    };
    // The head: 16 pairs rising to nearly full, a little brighter going anticlockwise.
    for (int k = 0; k < 16; ++k) lightPair(dir > 0 ? 10 + 16 * k : 50 + 13 * k);
    for (int pair = 0, nLevel = 255; 2 * pair < n - 30; ++pair, nLevel = std::max(nLevel - 1, 0)) lightPair(nLevel);
    // The start moves against the lighting order. As in rotating, crossing the end moves it one
    // advance further.
    if (dir > 0) {
        light.start -= light.advance;
        if (light.start < 0) light.start = light.start - light.advance + n;
    } else {
        light.start += light.advance;
        if (light.start >= n) light.start = light.start + light.advance - n;
    }
    // Chains shorter than two advances would leave the chain: kept inside it.
    light.start = Wrap(light.start, n);
}

// Entry 0 of the table takes the current list colour, and every cell points at it, so the whole
// pad shows one colour per step. BuildPadPreview places the defaults at the even list entries.
void Step(PadFlashing& light, PadCanvas& canvas, CPreviewRandom&) {
    if (light.position < 0 || light.position >= int(light.list.size())) light.position = 0;
    canvas.table[0] = light.list[std::size_t(light.position)];
    light.position = (light.position + 1) % int(light.list.size());
    std::fill(canvas.index.begin(), canvas.index.end(), 0);
}

}  // namespace

// n is clamped to 0..kPadTableSize, so the index and level vectors have n entries each and cell
// numbers stay inside the table.
PadCanvas::PadCanvas(int nCells, std::array<int, 4> bands)
    : n(std::clamp(nCells, 0, kPadTableSize)), perBand(bands), index(std::size_t(n), 0), level(std::size_t(n), 0) {}

// Effect numbers without a case give interval 0 and NoLight. For an out-of-range speed most
// effects fall back to a middle value, while cycle and breathing give 0. Breathing and cycle are
// not scaled by brightness.
PadPreviewRecord BuildPadPreview(const LightPreviewInputs& in) {
    const int f = PadBrightnessFactor(in.brightness);
    const int s = in.speed;
    switch (in.effect) {
    case 0:
        return {70, PadRunning{.direction = in.direction, .advance = BySpeed(s, 22, 28, 42, 28), .factor = f}};
    case 1: return {0, StaticLight{ScaleColor(in.Colour(0), f)}};
    case 2:
        return {BySpeed(s, 70, 50, 40, 40),
                PadRotating{.direction = in.direction, .step = BySpeed(s, 8, 10, 16, 16), .factor = f}};
    case 3: return {BreathingInterval(s), BreathingLight{.list = in.colours}};
    case 4: return {BySpeed(s, 1000, 500, 300, 500), PadStepping{.list = WithFirstAgain(kPadDefaults), .factor = f}};
    case 5: return {CycleInterval(s), CycleLight{.list = WithFirstAgain(kPadDefaults)}};
    case 6:
        return {80, PadFivePoint{.list = WithFirstAgain(kPadDefaults), .advance = BySpeed(s, 2, 4, 7, 4), .factor = f}};
    case 7: {
        PadFronts fronts;
        fronts.step = BySpeed(s, 10, 18, 24, 18);
        fronts.factor = f;
        return {70, fronts};
    }
    case 8: return {BySpeed(s, 1000, 500, 200, 500), PadRandom{.list = kPadDefaults, .factor = f}};
    case 9: {
        PadFlashing flashing;
        for (std::size_t i = 0; i < kPadDefaults.size(); ++i) flashing.list[2 * i] = kPadDefaults[i];
        return {BySpeed(s, 800, 400, 300, 400), flashing};
    }
    default: return {};
    }
}

// kTypes is indexed by the variant's alternative index, so its entries must follow the order of
// PadEffect's alternatives.
int PadPreviewType(const PadEffect& effect) {
    static constexpr int kTypes[] = {0, 1, 2, 3, 5, 7, 8, 9, 10, 11, 12};
    return kTypes[effect.index()];
}

CPadPreview::CPadPreview(int nCells, std::array<int, 4> perBand, CPreviewRandom& random)
    : m_canvas(nCells, perBand), m_pRandom(&random) {}

// Begin lays out only what its record needs; the rest of the canvas keeps whatever the previous
// record left there.
void CPadPreview::SetRecord(PadPreviewRecord record) {
    m_record = std::move(record);
    std::visit([this](auto& light) { Begin(light, m_canvas); }, m_record.effect);
}

void CPadPreview::Step() {
    // The qualification is needed because the member Step would otherwise hide the free Step
    // overloads during name lookup.
    std::visit([this](auto& light) { pexon::Step(light, m_canvas, *m_pRandom); }, m_record.effect);
}

bool CPadPreview::Tints() const { return !std::holds_alternative<NoLight>(m_record.effect); }

// Cells outside the chain and NoLight give black. A table index outside the table also gives
// black.
ColorRef CPadPreview::CellColour(int i) const {
    const PadEffect& effect = m_record.effect;
    if (std::holds_alternative<NoLight>(effect) || i < 0 || i >= m_canvas.n) return 0;
    if (std::holds_alternative<StaticLight>(effect) || std::holds_alternative<CycleLight>(effect)) return m_canvas.single;
    if (const auto* pBreathing = std::get_if<BreathingLight>(&effect)) return AtLevel(m_canvas.single, pBreathing->level);
    const int nEntry = m_canvas.index[std::size_t(i)];
    const ColorRef c = nEntry >= 0 && nEntry < kPadTableSize ? m_canvas.table[std::size_t(nEntry)] : 0;
    if (std::holds_alternative<PadFronts>(effect) || std::holds_alternative<PadRunning>(effect)) {
        return AtLevel(c, m_canvas.level[std::size_t(i)]);
    }
    return c;
}

}  // namespace pexon
