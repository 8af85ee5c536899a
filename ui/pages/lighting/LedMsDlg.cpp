#include "ui/pages/lighting/LedMsDlg.h"

#include "catalogue/GlobalVars.h"
#include "preview/MousePreview.h"
#include "ui/pages/buttons/KeyMarkDlg.h"


namespace pexon {
namespace {

LedPageTraits MouseTraits() {
    LedPageTraits t;
    t.device = LightDevice::Mouse;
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

void CLedMsDlg_8832Std::Preview() {
    // Only once the page shows a profile's values: before, its controls say nothing yet.
    if (!m_pPicture || gVar.ms.ShowEffect == 0 || !Loaded() || CurrentEffect() < 0) return;
    // The mouse's wave runs up for the first direction button, down for the second.
    m_pPicture->SetPreview(BuildMousePreview(PreviewInputs(1, 2)));
}

}  // namespace pexon
