#include "ui/pages/lighting/LedMsDlg.h"

#include "catalogue/GlobalVars.h"
#include "preview/MousePreview.h"
#include "ui/pages/buttons/KeyMarkDlg.h"

#include <algorithm>

namespace pexon {
namespace {

constexpr int kMsBrightness[] = {5, 21, 37, 53, 69, 85, 101, 117, 133, 256};

LedPageTraits MouseTraits() {
    LedPageTraits t;
    t.family = DeviceFamily::Mouse;
    t.nEffects = kMsLedEffects;
    t.namePrefix = "tc_ms_led";
    t.brightness = kMsBrightness;
    t.dirFirst = kMsLedUp;
    t.dirSecond = kMsLedDown;
    t.dirFirstStem = u"up";
    t.dirSecondStem = u"down";
    LedPageLayout& l = t.layout;
    l.effectTitle = LedRect(20, 30, 220, 45);
    l.effectList = LedRect(20, 50, 169, 71);
    l.coloursTitle = LedRect(20, 101, 240, 126);
    l.swatchTopLeft = QPoint(20, 131);
    l.cycleBox = LedRect(20, 161, 32, 173);
    l.speedSlider = LedRect(20, 213, 195, 231);
    l.speedTitle = LedRect(20, 193, 120, 213);
    l.brightSlider = l.speedSlider;
    l.brightTitle = l.speedTitle;
    l.dirFirst = LedRect(20, 271, 49, 291);
    l.dirSecond = LedRect(69, 271, 98, 291);
    l.dirTitle = LedRect(20, 246, 120, 266);
    l.nScaleLength = 175;
    return t;
}

}  // namespace

CLedMsDlg_8832Std::CLedMsDlg_8832Std(CPageHost& host, QWidget* pParent) : CLedDlg(host, MouseTraits(), pParent) {}

LedEffectRow CLedMsDlg_8832Std::RowOf(int nEffect) const {
    if (nEffect < 0 || nEffect >= kMsLedEffects) return {};
    const LedOption& o = gVar.ms.LedOpt[nEffect];
    return {.bSpeed = o.speed != 0,
            .bBrightness = o.brightness != 0,
            .bDirection = o.direction != 0,
            .bColourCycle = o.colourCycle != 0,
            .nColours = int(std::min<std::uint32_t>(o.colourCount, kLedSwatches))};
}

void CLedMsDlg_8832Std::Preview() {
    // Only once the page shows a profile's values: before, its controls say nothing yet.
    if (!m_pPicture || gVar.ms.ShowEffect == 0 || !Loaded() || CurrentEffect() < 0) return;
    // The mouse's wave runs up for the first direction button, down for the second.
    m_pPicture->SetPreview(BuildMousePreview(PreviewInputs(1, 2)));
}

}  // namespace pexon
