/*
 * Builds the pad's page traits and passes them to CLedDlg, which does all the work. The pad's
 * Preview sends the page's settings to the pad picture.
 */
#include "ui/pages/lighting/LedPadDlg.h"

#include "catalogue/GlobalVars.h"
#include "preview/PadPreview.h"
#include "ui/pages/pad/PadMarkDlg.h"

namespace pexon {
namespace {

LedPageTraits PadTraits() {
    LedPageTraits t;
    t.device = LightDevice::Pad;
    t.dirFirstStem = u"cow";
    t.dirSecondStem = u"acow";
    LedPageLayout& l = t.layout;
    l.effectTitle = LedRect(18, 10, 218, 25);
    l.effectList = LedRect(18, 30, 167, 51);
    l.coloursTitle = LedRect(18, 71, 468, 91);
    l.swatchTopLeft = QPoint(18, 96);
    l.cycleBox = LedRect(18, 126, 30, 138);
    l.speedSlider = LedRect(18, 153, 188, 171);
    l.speedTitle = LedRect(18, 133, 118, 153);
    // The brightness slider has its own row under the speed slider, so ShowEffect never stacks the
    // two.
    l.brightSlider = LedRect(18, 199, 188, 217);
    l.brightTitle = LedRect(18, 179, 118, 199);
    l.dirFirst = LedRect(18, 257, 47, 277);
    l.dirSecond = LedRect(67, 257, 96, 277);
    l.dirTitle = LedRect(18, 232, 118, 252);
    l.nScaleLength = 170;
    return t;
}

}  // namespace

CLedPadDlg_Std::CLedPadDlg_Std(CPageHost& host, QWidget* pParent) : CLedDlg(host, PadTraits(), pParent) {}

void CLedPadDlg_Std::Preview() {
    // Unlike the mouse page, this does not check Loaded(); a selected effect and a set picture are
    // enough.
    if (!m_pPicture || gVar.pad.ShowEffect == 0 || CurrentEffect() < 0) return;
    // Clockwise for the first direction button (3), anticlockwise for the second (4).
    m_pPicture->SetPreview(BuildPadPreview(PreviewInputs(3, 4)));
}

}  // namespace pexon
