/*
 * Fills a skinned selector with the current sensor's nonzero rate codes and reselects from the
 * profile on each load. A user's choice becomes a profile edit that may be applied to the mouse at
 * once. The sensor last used for filling is kept, so the selector is refilled only after
 * gVar.pSensorCfg changes.
 */
#include "ui/pages/system/RateDlg.h"

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "platform/Text.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/SkinMenu.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "profiles/edits/KeyMode.h"
#include "profiles/edits/RateEdits.h"
#include "ui/main/MessageBoxes.h"
#include "ui/pages/PageHost.h"

#include <QPainter>

#include <algorithm>

namespace pexon {
namespace {

// Both corners are inclusive, so the selector is 189 by 25 pixels; OnPaint places its caption
// relative to this box.
constexpr QRect kComboRect{QPoint(30, 60), QPoint(218, 84)};
constexpr int kDropWidth = 184;
constexpr int kOfferedRates = 4;
constexpr int kTextTopMost = 6;  // below the page's frame

}  // namespace

std::u16string RateText(std::uint32_t nCode) { return FormatU16("%xHz", nCode); }

CRateDlg::CRateDlg(CPageHost& host, QWidget* pParent) : CPopPage(host, pParent, kRatePageHeight) {}

CRateDlg::~CRateDlg() = default;

void CRateDlg::CreateControls() {
    m_pCombo = new CComboBtn(this);
    m_pCombo->Create({.normal = u"combo_nr.png", .over = u"combo_ov.png", .down = u"combo_nr.png",
                      .nId = kRateSelectorId, .bTip = CSkin::Instance().ButtonTips(), .rc = kComboRect,
                      .pParentBkg = &PopBackground()});
    FillRates();
    // Until a profile is loaded, the selector shows the sensor's first default rate.
    if (m_pSensor) m_pCombo->SelectByValue(std::uint32_t(m_pSensor->defaultRate[0]));
    m_pCombo->SetDropWidth(kDropWidth);
}

void CRateDlg::FillRates() {
    // The rates of the sensor the mouse carries now: another sensor may offer others.
    m_pSensor = gVar.pSensorCfg;
    m_pCombo->ClearItems(0);
    if (!m_pSensor) return;
    for (int i = 0; i < kOfferedRates; ++i) {
        // Zero codes are skipped, and each item's value is the code itself, which SelectByValue
        // matches later.
        if (m_pSensor->rateCode[i] != 0) {
            const auto nCode = std::uint32_t(m_pSensor->rateCode[i]);
            m_pCombo->AddItem(0, RateText(nCode), nCode);
        }
    }
}

void CRateDlg::OnBackgroundChanged() {
    if (m_pCombo) {
        m_pCombo->SetBackground(PopBackground());
    }
}

void CRateDlg::LoadProfile() {
    if (!m_pCombo) {
        return;
    }
    if (m_pSensor != gVar.pSensorCfg) FillRates();
    const Profile& profile = Host().CurrentProfile();
    const std::uint32_t nCode = profile.ms.rate[EffectiveKeyMode(profile.ms, gVar.pSensorCfg)];
    if (!m_pCombo->SelectByValue(nCode)) {
        // Showing the previous choice would make the next store write it over the profile's.
        m_pCombo->SelectByIndex(-1);
    }
}

void CRateDlg::OnRateChosen() {
    // Index -1 is what LoadProfile leaves for a rate the sensor does not offer, and nothing is
    // written then.
    if (!m_pCombo || m_pCombo->GetSelectedIndex() < 0) return;
    const auto nCode = std::int32_t(m_pCombo->GetSelectedValue());
    // The key mode is computed again inside the edit, from the profile being edited.
    const EditResult result = Host().Edit(
        [nCode](Profile& profile) { return SetReportRate(profile, EffectiveKeyMode(profile.ms, gVar.pSensorCfg), nCode); },
        this);
    if (!result) {
        ShowMsg(this, result.refusal);
        // This puts the selector back on the rate the profile still holds.
        LoadProfile();
        return;
    }
    // The edit is applied only when it changed something and the host applies at once.
    if (result.bChanged && Host().ApplyNow()) {
        Host().RequestApply(DeviceFamily::Mouse, result.applyFlags);
    }
}

std::intptr_t CRateDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    // Every command closes an open skin menu and is consumed here, not passed to the base page.
    case WM_COMMAND:
        CloseSkinmenu(GetSafeHwnd());
        if (LoWord(wParam) == kRateSelectorId) {
            OnRateChosen();
        }
        return 0;
    case WM_LBUTTONDOWN:
        CloseSkinmenu(GetSafeHwnd());
        break;
    default:
        break;
    }
    return CPopPage::WindowProc(msg, wParam, lParam);
}

void CRateDlg::OnPaint(QPainter& dc) {
    PaintFrame(dc);
    // Above the selector, 200 pixels wide; a text that needs a second line grows upwards so
    // that no line is cut by the selector.
    const std::u16string text = Text("tc_ms6");
    QRect rc(QPoint(kComboRect.left(), kComboRect.top() - 28), QPoint(kComboRect.left() + 199, kComboRect.top() - 5));
    // The text is measured with the page's full height as room, so the wrapped height is not
    // clipped to the box.
    const int nNeeded = dc.fontMetrics()
                            .boundingRect(QRect(rc.left(), 0, rc.width(), height()), Qt::TextWordWrap,
                                          QString::fromStdU16String(text))
                            .height();
    if (nNeeded > rc.height()) {
        // For example, a 40-pixel text in the 24-pixel box from y 32 to 55 starts at 16, and it
        // never starts above 6.
        rc.setTop(std::max(kTextTopMost, rc.bottom() + 1 - nNeeded));
    }
    DrawTextFormatted(dc, text, rc, DT_WORDBREAK | DT_VCENTER | DT_END_ELLIPSIS);
}

}  // namespace pexon
