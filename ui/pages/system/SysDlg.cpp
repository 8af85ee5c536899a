/*
 * Lays out two check boxes and three skinned sliders over the pop background and loads each one
 * from the profile's system mouse parameters. Every user change goes through Commit, which edits
 * the profile, reloads all controls from it and may request a mouse apply. The sliders live in
 * m_sliders with their track, position count, optional value table and label, and are found by id
 * through Part.
 */
#include "ui/pages/system/SysDlg.h"

#include "app/TextTable.h"
#include "platform/Text.h"
#include "profiles/edits/SystemEdits.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/PngSlider.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/MessageBoxes.h"
#include "ui/pages/PageHost.h"

#include <QPainter>

#include <algorithm>

namespace pexon {
namespace {

constexpr int kTrackLength = 185;
constexpr int kThumbLength = 18;
constexpr QPoint kTrackImageOffset{0, 6};
constexpr int kLabelLeft = 215;
constexpr int kLabelRight = 245;

// (left, top, right, bottom) as the layout gives them.
constexpr QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// Right and bottom are exclusive: Ltrb(20, 50, 205, 68) is 185 by 18 pixels, the same as
// kTrackLength and kThumbLength.
constexpr QRect kSpeedTrack = Ltrb(20, 50, 205, 68);
constexpr QRect kPrecisionCheck = Ltrb(20, 78, 31, 89);
constexpr QRect kWheelTrack = Ltrb(20, 149, 205, 167);
constexpr QRect kOneScreenCheck = Ltrb(20, 177, 31, 188);
constexpr QRect kDoubleClickTrack = Ltrb(20, 248, 205, 266);

// One static caption: its text key and the box it is drawn in.
struct PageText {
    const char* szKey;
    QRect rc;
};
// The two check-box captions start at x 36, clear of the boxes, which end at x 30.
constexpr std::array<PageText, 5> kTexts{{
    {"tc_sys_str1", Ltrb(20, 22, 220, 46)},
    {"tc_sys_str2", Ltrb(36, 76, 231, 89)},
    {"tc_sys_str3", Ltrb(20, 121, 220, 145)},
    {"tc_sys_str4", Ltrb(36, 175, 231, 188)},
    {"tc_sys_str5", Ltrb(20, 220, 220, 244)},
}};

constexpr std::uint32_t kTextFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

// Until a profile is shown.
constexpr int kInitialSpeed = 2;
constexpr int kInitialDoubleClick = 200;
constexpr int kInitialWheelLines = 3;

}  // namespace

// Each slider's position count equals the size of its value table, or kMaxWheelLines for the wheel
// slider, whose table stays empty.
CSysDlg::CSysDlg(CPageHost& host, QWidget* pParent) : CPopPage(host, pParent, kSysPageHeight) {
    // The sliders offer the values the edits take; the wheel slider's position is the line count.
    m_sliders[0] = {.nId = kSpeedSliderId, .rc = kSpeedTrack, .nPositions = int(kPointerSpeedSteps.size()),
                    .values = {kPointerSpeedSteps.begin(), kPointerSpeedSteps.end()}};
    m_sliders[1] = {.nId = kWheelSliderId, .rc = kWheelTrack, .nPositions = kMaxWheelLines};
    m_sliders[2] = {.nId = kDoubleClickSliderId, .rc = kDoubleClickTrack,
                    .nPositions = int(kDoubleClickSteps.size()),
                    .values = {kDoubleClickSteps.begin(), kDoubleClickSteps.end()}};
}

CSysDlg::~CSysDlg() = default;

CSysDlg::SliderPart* CSysDlg::Part(int nSliderId) {
    // A linear search over the three parts; an unknown id gives null, which Slider and Label turn
    // into null and an empty text.
    const auto it = std::find_if(m_sliders.begin(), m_sliders.end(),
                                 [nSliderId](const SliderPart& p) { return p.nId == nSliderId; });
    return it == m_sliders.end() ? nullptr : &*it;
}

const CSysDlg::SliderPart* CSysDlg::Part(int nSliderId) const {
    return const_cast<CSysDlg*>(this)->Part(nSliderId);
}

CPngSliderBar* CSysDlg::Slider(int nSliderId) const {
    const SliderPart* pPart = Part(nSliderId);
    return pPart ? pPart->pBar : nullptr;
}

CPngBtn* CSysDlg::CheckBox(int nId) const {
    switch (nId) {
    case kPrecisionCheckId:
        return m_pPrecision;
    case kOneScreenCheckId:
        return m_pOneScreen;
    default:
        return nullptr;
    }
}

std::u16string CSysDlg::Label(int nSliderId) const {
    const SliderPart* pPart = Part(nSliderId);
    return pPart ? pPart->label : std::u16string();
}

void CSysDlg::CreateControls() {
    m_thumb = CSkin::Instance().Image(u"slider2.png");
    // Both boxes use the same skin images and draw the pop background under them.
    const auto checkBox = [this](int nId, const QRect& rc) {
        auto* pBox = new CPngBtn(this);
        pBox->Create({.normal = u"check_nr.png", .over = u"check_ov.png", .down = u"check_dn.png",
                      .kind = BtnKind::Check, .nId = nId, .bTip = CSkin::Instance().ButtonTips(), .rc = rc,
                      .pParentBkg = &PopBackground()});
        return pBox;
    };
    m_pPrecision = checkBox(kPrecisionCheckId, kPrecisionCheck);
    m_pOneScreen = checkBox(kOneScreenCheckId, kOneScreenCheck);
    // Each bar is built right after it is made; the positions below are set only once all three
    // exist.
    for (SliderPart& part : m_sliders) {
        part.pBar = new CPngSliderBar(this);
        BuildSlider(part);
    }
    // SetPos takes the setting's value, as ShowValue also relies on, and these values stand until
    // LoadProfile.
    Part(kSpeedSliderId)->pBar->SetPos(kInitialSpeed, false);
    Part(kDoubleClickSliderId)->pBar->SetPos(kInitialDoubleClick, false);
    Part(kWheelSliderId)->pBar->SetPos(kInitialWheelLines, false);
}

void CSysDlg::BuildSlider(SliderPart& part) {
    // The position is read before CreateBar and restored after it, so a rebuild for a new
    // background keeps the thumb where it was.
    const int nPos = part.pBar->Thumb().GetPos();
    if (!part.pBar->CreateBar(m_thumb, &PopBackground(), 1, part.nPositions, part.nId, kTrackImageOffset, false,
                              part.rc, part.rc)) {
        // When the bar cannot be built, its scale and value table are left unset.
        return;
    }
    std::vector<int> scale;
    // This spreads the positions evenly along the 185-pixel track, allowing for the 18-pixel
    // thumb.
    CPngSliderBar::average_scale_on_bar(scale, kTrackLength, kThumbLength, part.nPositions);
    part.pBar->SetScalePos(scale);
    part.pBar->SetValueTable(part.values);
    part.pBar->Thumb().SetPosition(nPos, false);
}

void CSysDlg::OnBackgroundChanged() {
    // Both boxes are made together in CreateControls, so one pointer stands for both.
    if (m_pPrecision) {
        m_pPrecision->SetBackground(PopBackground());
        m_pOneScreen->SetBackground(PopBackground());
    }
    for (SliderPart& part : m_sliders) {
        if (part.pBar) {
            // Bars take the background when they are built, so each is rebuilt to draw the new
            // one.
            BuildSlider(part);
        }
    }
}

void CSysDlg::ShowValue(SliderPart& part, int nValue) {
    // The label always shows the profile's number, even one the slider cannot reach.
    part.label = FormatU16("%d", nValue);
    // Without a table, the value must lie in 1..nPositions; with one, it must be an entry.
    // Otherwise the thumb stays where it was.
    const bool bInTable = part.values.empty() ? nValue >= 1 && nValue <= part.nPositions
                                              : std::ranges::find(part.values, nValue) != part.values.end();
    if (bInTable && part.pBar) {
        part.pBar->SetPos(nValue, false);
    }
}

void CSysDlg::LoadProfile() {
    // Nothing exists to show before Create.
    if (!m_pPrecision) {
        return;
    }
    const SysMouseParams& params = Host().CurrentProfile().ms.sysParams;
    m_pPrecision->SetTicked(params.pointerPrecision != 0);
    // One screen per notch is stored as the wheel line count kWheelOneScreen, so the box is ticked
    // from wheelLines.
    m_pOneScreen->SetTicked(params.wheelLines == kWheelOneScreen);
    ShowValue(*Part(kSpeedSliderId), params.pointerSpeed);
    ShowValue(*Part(kWheelSliderId), params.wheelLines);
    ShowValue(*Part(kDoubleClickSliderId), params.doubleClickTime);
    update();
}

void CSysDlg::Commit(const ProfileEditFn& edit) {
    const EditResult result = Host().Edit(edit, this);
    if (!result) {
        ShowMsg(this, result.refusal);
    }
    // Taken or refused, the controls show what the profile holds now.
    LoadProfile();
    // Every taken change is applied, as the user expects of ApplyNow, even one the profile held.
    if (result && result.applyFlags != 0 && Host().ApplyNow()) {
        Host().RequestApply(DeviceFamily::Mouse, result.applyFlags);
    }
}

// nValue is the slider's value, and nothing is stored before the controls exist.
void CSysDlg::OnSliderChanged(int nSliderId, int nValue) {
    if (!m_pPrecision) {
        return;
    }
    switch (nSliderId) {
    case kSpeedSliderId:
        Commit([nValue](Profile& profile) { return SetPointerSpeed(profile, nValue); });
        return;
    case kDoubleClickSliderId:
        Commit([nValue](Profile& profile) { return SetDoubleClickTime(profile, nValue); });
        return;
    case kWheelSliderId:
        // With one screen per notch ticked that stays; the slider keeps its lines for when the
        // box is unticked.
        Commit([lines = m_pOneScreen->IsTicked() ? kWheelOneScreen : nValue](Profile& profile) {
            return SetWheelLines(profile, lines);
        });
        // The label follows the thumb the user moved.
        Part(kWheelSliderId)->label = FormatU16("%d", Slider(kWheelSliderId)->GetValue());
        // This repaint is needed because Commit's reload set the label to the profile's
        // wheelLines, which differs from the thumb while one screen per notch is ticked.
        update();
        return;
    default:
        return;
    }
}

void CSysDlg::OnCheckBox(int nId) {
    if (nId == kPrecisionCheckId) {
        // The new setting is the opposite of what the box shows now, and the one-screen box below
        // is read the same way.
        const bool bOn = !m_pPrecision->IsTicked();
        Commit([bOn](Profile& profile) { return SetPointerPrecision(profile, bOn); });
        return;
    }
    // Unticked, the wheel slider's lines count again, whatever the profile held before.
    const int32_t lines = m_pOneScreen->IsTicked() ? Slider(kWheelSliderId)->GetValue() : kWheelOneScreen;
    Commit([lines](Profile& profile) { return SetWheelLines(profile, lines); });
}

std::intptr_t CSysDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_SLIDER_CHANGED:
        // The slider sends its value in wParam and its id in lParam.
        OnSliderChanged(int(lParam), int(wParam));
        return 0;
    case WM_SLIDER_TRACKING:
        return 0;  // nothing is stored while a thumb is dragged
    case WM_COMMAND:
        // Only the two check boxes are handled here; any other command goes to the base page.
        if (const int nId = LoWord(wParam); nId == kPrecisionCheckId || nId == kOneScreenCheckId) {
            OnCheckBox(nId);
            return 0;
        }
        break;
    default:
        break;
    }
    return CPopPage::WindowProc(msg, wParam, lParam);
}

void CSysDlg::OnPaint(QPainter& dc) {
    PaintFrame(dc);
    // Captions are single lines, centred vertically and cut with an ellipsis when too long.
    for (const PageText& text : kTexts) {
        DrawTextFormatted(dc, Text(text.szKey), text.rc, kTextFormat);
    }
    for (const SliderPart& part : m_sliders) {
        // Each label sits in the 30-pixel column from x 215 to 244, on its slider's track row.
        const QRect rc(QPoint(kLabelLeft, part.rc.top()), QPoint(kLabelRight - 1, part.rc.bottom()));
        DrawTextFormatted(dc, part.label, rc, kTextFormat);
    }
}

}  // namespace pexon
