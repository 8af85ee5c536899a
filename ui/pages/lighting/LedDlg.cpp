/*
 * Implements the lighting page that the mouse and pad pages share, and two helpers for brightness.
 * Create builds the effect list, swatches, cycle box, direction buttons and sliders from the
 * page's traits. LoadProfile reads the current effect and its mode from the profile and shows them
 * through ShowEffect, which picks the controls, and ShowMode, which sets their values. It records
 * the shown pair in m_shown and then calls Preview. Each user action goes through Commit as one
 * profile edit. Commit then clears m_shown and reloads, so the controls always end up showing what
 * the profile holds. Commit does nothing until m_bLoaded is set by a successful load or by
 * ChooseEffect.
 */
#include "ui/pages/lighting/LedDlg.h"

#include <cstring>

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/MessageBoxes.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/PageHost.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace pexon {
namespace {

constexpr std::uint32_t kTextLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
constexpr int kSwatchStep = 31;
constexpr QSize kSwatchSize(21, 20);
constexpr int kLabelGap = 10;
// Where the mouse shows speed and brightness in one place and an effect uses both, the
// brightness goes one row lower, where the direction buttons would be.
constexpr int kStackedRow = 46;
// Each swatch has one bit, swatch i at bit i; with 3 swatches this would be 0b111.
constexpr std::uint32_t kAllSwatches = (1u << kLedSwatches) - 1;

// The device's current effect and its modes, as the profile holds them.
std::uint32_t CurrentEffectOf(const Profile& profile, LightDevice device) {
    return device == LightDevice::Mouse ? profile.ms.curLedMode : profile.pad.curLedMode;
}
std::span<const LedMode> ModesOf(const Profile& profile, LightDevice device) {
    if (device == LightDevice::Mouse) return profile.ms.ledModes;
    return profile.pad.ledModes;
}

// The value label right of its slider, to the page's edge: "100 %" is wider than the space
// the slider leaves on a page of 245 pixels would be with a fixed 30.
QRect LabelBeside(const QRect& slider) {
    return QRect(QPoint(slider.right() + 1 + kLabelGap, slider.top()), QPoint(kLedPageWidth - 3, slider.bottom()));
}

}  // namespace

std::u16string BrightnessLabel(int nValue) { return FormatU16("%x %%", nValue); }

// Keeps the last index whose step is at or below nValue. For steps {16, 32, 64}, a value of 40
// passes indices 0 and 1 and gives 2, and a value of 5 passes none and stays at 1.
int BrightnessPosition(std::span<const std::uint32_t> steps, std::uint32_t nValue) {
    int nPos = 1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] <= nValue) nPos = int(i) + 1;
    }
    return nPos;
}

CLedDlg::CLedDlg(CPageHost& host, LedPageTraits traits, QWidget* pParent)
    : CSettingsPage(pParent), m_host(host), m_traits(traits), m_speed(this), m_bright(this) {
    // Hidden again in Create, since the main window shows the page only after placing it.
    hide();
    resize(kLedPageWidth, kLedPageHeight);
    // A press where no control is moves the main window, as on its own background.
    SetDragByBackground(true);
    m_pEffects = std::make_unique<CComboBtn>(this);
    for (auto& pSwatch : m_swatches) pSwatch = std::make_unique<CColorBtnDlg>(this);
    m_pCycle = std::make_unique<CPngBtn>(this);
    m_pDirFirst = std::make_unique<CPngBtn>(this);
    m_pDirSecond = std::make_unique<CPngBtn>(this);
}

CLedDlg::~CLedDlg() = default;

void CLedDlg::SetBackground(const QImage& mainBackground, const QRect& rcPage) {
    m_background = CSkin::Instance().PopWindowBackground(mainBackground, rcPage);
    update();
}

int CLedDlg::Create() {
    const LedPageLayout& lay = m_traits.layout;
    m_thumb = CSkin::Instance().Image(u"slider2.png");
    for (int i = 0; i < kLedSwatches; ++i) {
        CColorBtnDlg& swatch = Swatch(i);
        swatch.SetOpenMode(CColorBtnDlg::kOpenOnDoubleClick);
        swatch.SetFullPanel(true);
        swatch.SetFramed(true);
        swatch.SetIndex(i);
        swatch.SetSelected(false);
        // With the mouse layout's swatch x of 20, swatch 2 starts at x = 20 + 62 = 82.
        swatch.setGeometry(QRect(lay.swatchTopLeft + QPoint(kSwatchStep * i, 0), kSwatchSize));
        swatch.show();
    }
    const bool bTips = CSkin::Instance().ButtonTips();
    m_pEffects->Create({.normal = u"combo2_nr.png", .over = u"combo2_ov.png", .down = u"combo2_nr.png",
                        .nId = kLedEffectListId, .bTip = bTips, .rc = lay.effectList, .pParentBkg = &m_background});
    m_pEffects->SetDropWidth(lay.effectList.width());
    m_pCycle->Create({.stem = u"check", .kind = BtnKind::Check, .nId = kLedCycleBoxId, .bTip = bTips,
                      .rc = lay.cycleBox, .pParentBkg = &m_background});
    m_pCycle->move(lay.cycleBox.topLeft());
    const std::u16string first(m_traits.dirFirstStem);
    const std::u16string second(m_traits.dirSecondStem);
    m_pDirFirst->Create({.normal = first + u"_nr.png", .over = first + u"_nr.png", .down = first + u"_dn.png",
                         .kind = BtnKind::Check, .nId = kLedDirFirstId, .bTip = bTips, .rc = lay.dirFirst,
                         .pParentBkg = &m_background});
    m_pDirFirst->move(lay.dirFirst.topLeft());
    m_pDirSecond->Create({.normal = second + u"_nr.png", .over = second + u"_nr.png", .down = second + u"_dn.png",
                          .kind = BtnKind::Check, .nId = kLedDirSecondId, .bTip = bTips, .rc = lay.dirSecond,
                          .pParentBkg = &m_background});
    m_pDirSecond->move(lay.dirSecond.topLeft());
    // Until a profile is loaded, the first direction is the ticked one.
    m_pDirFirst->SetTicked(true);
    CreateSliders();
    FillEffectList();
    m_bCreated = true;
    hide();
    return 1;
}

void CLedDlg::CreateSliders() {
    const LedPageLayout& lay = m_traits.layout;
    const std::span<const std::uint32_t> steps = LightBrightnessSteps(m_traits.device);
    const int nBright = int(steps.size());
    for (CPngSliderBar* pSlider : {&m_speed, &m_bright}) {
        const bool bSpeed = pSlider == &m_speed;
        const QRect rc = bSpeed ? lay.speedSlider : lay.brightSlider;
        // Both sliders start at kLedSpeedMin. The brightness slider has one position per
        // brightness step.
        const int nMax = bSpeed ? kLedSpeedMax : nBright;
        pSlider->CreateBar(m_thumb, &m_background, kLedSpeedMin, nMax, bSpeed ? kLedSpeedSliderId : kLedBrightSliderId,
                           QPoint(0, 0), false, rc, rc);
        std::vector<int> scale;
        CPngSliderBar::average_scale_on_bar(scale, lay.nScaleLength, kLedThumbLength, nMax);
        pSlider->SetScalePos(scale);
        // The value table maps positions to the step values, so the brightness slider is set and
        // read by step value, here and in ShowMode.
        if (!bSpeed) pSlider->SetValueTable(std::vector<int>(steps.begin(), steps.end()));
        pSlider->SetPos(bSpeed ? kLedSpeedMin : int(steps.front()), false);
    }
    SetLabels();
}

void CLedDlg::FillEffectList() {
    m_pEffects->ClearItems(0);
    for (int e = 0; e < EffectCount(); ++e) {
        // The pad shares the mouse's mask: both lists hide the same numbers.
        if ((std::uint32_t(gVar.ms.LedMask) >> e) & 1u) continue;
        std::u16string name = LightEffectName(m_traits.device, e);
        if (name.size() > kLedEffectNameChars) name.resize(kLedEffectNameChars);
        // Each item carries its effect number as its value, so a hidden effect does not shift the
        // numbers of the ones after it.
        m_pEffects->AddItem(0, name, std::uint32_t(e));
    }
}

int CLedDlg::CurrentEffect() const {
    // Gives -1 before Create, with no selection, or when the selected value is not one of this
    // device's effects.
    if (!m_pEffects || m_pEffects->GetSelectedIndex() < 0) return -1;
    const std::uint32_t nValue = m_pEffects->GetSelectedValue();
    return IsEffect(nValue) ? int(nValue) : -1;
}

// A profile id of 0 is taken as no profile.
bool CLedDlg::HasProfile() const { return m_host.CurrentProfile().profileId != 0; }

DeviceFamily CLedDlg::Family() const {
    return m_traits.device == LightDevice::Mouse ? DeviceFamily::Mouse : DeviceFamily::Pad;
}

int CLedDlg::EffectCount() const { return m_traits.device == LightDevice::Mouse ? kMouseLightEffects : kPadLightEffects; }

// What the first and the second direction button stand for.
std::uint32_t CLedDlg::DirFirstCode() const { return m_traits.device == LightDevice::Mouse ? kMouseLightUp : kPadLightClockwise; }
std::uint32_t CLedDlg::DirSecondCode() const {
    return m_traits.device == LightDevice::Mouse ? kMouseLightDown : kPadLightAnticlockwise;
}

// ---- showing an effect ------------------------------------------------------------------------

void CLedDlg::ShowEffect(int nEffect) {
    if (!IsEffect(nEffect)) return;
    const LightControls row = LightControlsOf(m_traits.device, nEffect);
    m_speed.setVisible(row.bSpeed);
    m_bright.setVisible(row.bBrightness);
    const LedPageLayout& lay = m_traits.layout;
    m_brightTitle = lay.brightTitle;
    // This only happens where the layout puts both sliders in one place, as the mouse layout does.
    // The pad's separate rows leave the offset at 0.
    if (row.bSpeed && row.bBrightness && lay.brightSlider == lay.speedSlider) {
        m_brightTitle.translate(0, kStackedRow);
    }
    // The slider moves by the title's offset. On the mouse, the title goes from 193 to 239 and the
    // slider from 213 to 259.
    m_bright.move(lay.brightSlider.topLeft() + (m_brightTitle.topLeft() - lay.brightTitle.topLeft()));
    m_pDirFirst->setVisible(m_pDirFirst->IsCreated() && row.bDirection);
    m_pDirSecond->setVisible(m_pDirSecond->IsCreated() && row.bDirection);
    m_pCycle->setVisible(m_pCycle->IsCreated() && row.bCycle);
    // Swatches 0 to nColours − 1 are shown; nColours of 3 shows swatches 0, 1 and 2.
    for (int i = 0; i < kLedSwatches; ++i) Swatch(i).setVisible(i < row.nColours);
    update();
}

// The stored values of an effect's mode. The colour mask keeps only the swatches there are;
// a mode that selects none of the shown swatches gets its first ones, as a new mode does.
void CLedDlg::ShowMode(const LedMode& mode, int nEffect) {
    const LightControls row = LightControlsOf(m_traits.device, nEffect);
    // A stored speed above the maximum shows as the maximum, and one below the minimum, such as 0,
    // shows as the minimum.
    m_speed.SetPos(std::clamp<int>(int(std::min<std::uint32_t>(mode.speed, kLedSpeedMax)), kLedSpeedMin, kLedSpeedMax),
                   false);
    const std::span<const std::uint32_t> steps = LightBrightnessSteps(m_traits.device);
    // The slider shows the matched step's value, not the stored one, so an off-step brightness
    // displays as the step below it.
    m_bright.SetPos(int(steps[std::size_t(BrightnessPosition(steps, mode.brightness) - 1)]), false);
    // Any code other than the first direction's, including an unknown one, ticks the second
    // button.
    const bool bFirst = mode.direction == DirFirstCode();
    m_pDirFirst->SetTicked(bFirst);
    m_pDirSecond->SetTicked(!bFirst);
    m_pCycle->SetTicked(mode.option != 0);
    std::uint32_t nMask = mode.colourMask & kAllSwatches;
    const std::uint32_t nShown = (1u << std::clamp(row.nColours, 0, kLedSwatches)) - 1;
    // With 3 shown swatches, nShown is 0b111, and a stored mask of 0b11000 selects none of them,
    // so it becomes 0b111. With no colours, the mask is kept as stored.
    if (row.nColours > 0 && (nMask & nShown) == 0) nMask = nShown;
    for (int i = 0; i < kLedSwatches; ++i) {
        // Only the low 24 colour bits are shown.
        Swatch(i).SetColor(mode.colour[i] & 0xFFFFFF);
        Swatch(i).SetSelected(((nMask >> i) & 1u) != 0);
    }
    SetLabels();
}

void CLedDlg::SetLabels() {
    m_speedLabel = FormatU16("%d", m_speed.GetValue());
    m_brightLabel = BrightnessLabel(m_bright.GetValue());
    update();
}

void CLedDlg::ChooseEffect(int nEffect) {
    // An effect hidden by the mask has no list item, so choosing it changes nothing.
    if (!IsEffect(nEffect) || m_pEffects->SelectByValue(std::uint32_t(nEffect)) < 0) return;
    if (!HasProfile()) {
        // Without a profile, only the controls change; there is nothing to edit.
        ShowEffect(nEffect);
        return;
    }
    // A page that shows no effect yet (a damaged profile's) is made whole by the choice.
    m_bLoaded = true;
    Commit([nEffect](Profile& profile, LightDevice device) { return SetLightEffect(profile, device, nEffect); });
}

// ---- the profile ------------------------------------------------------------------------------

void CLedDlg::LoadProfile() {
    if (!m_bCreated || !HasProfile()) return;
    const Profile& profile = m_host.CurrentProfile();
    const std::uint32_t nEffect = CurrentEffectOf(profile, m_traits.device);
    // A damaged or foreign profile may name an effect the page does not have: the page stays
    // as it was and changes nothing until the user picks an effect.
    if (!IsEffect(nEffect) || m_pEffects->SelectByValue(nEffect) < 0) {
        // Clearing the selection makes CurrentEffect −1, which stops Commit and both previews.
        m_pEffects->SelectByIndex(-1);
        m_bLoaded = false;
        m_shown.reset();
        return;
    }
    const LedMode& mode = ModesOf(profile, m_traits.device)[nEffect];
    // Shown again after someone changed another setting: a running preview goes on as it was.
    if (m_bLoaded && m_shown && m_shown->first == nEffect && std::memcmp(&m_shown->second, &mode, sizeof(LedMode)) == 0) return;
    ShowEffect(int(nEffect));
    ShowMode(mode, int(nEffect));
    m_bLoaded = true;
    m_shown.emplace(nEffect, mode);
    Preview();
}

void CLedDlg::Commit(const std::function<EditResult(Profile&, LightDevice)>& edit) {
    // Controls that show no profile's effect have nothing to change.
    if (!m_bLoaded || !HasProfile() || CurrentEffect() < 0) return;
    const LightDevice device = m_traits.device;
    // The host applies the edit to the current profile; this page is passed along with it.
    const EditResult result = m_host.Edit([&](Profile& profile) { return edit(profile, device); }, this);
    if (!result) ShowMsg(this, result.refusal);
    // Taken or refused, the controls and the preview show what the profile holds now.
    m_shown.reset();
    LoadProfile();
    // Every taken change is applied, as the user expects of ApplyNow, even one the profile held.
    if (result && result.applyFlags != 0 && m_host.ApplyNow()) {
        m_host.RequestApply(Family(), result.applyFlags);
    }
}

LightPreviewInputs CLedDlg::PreviewInputs(int nDirFirst, int nDirSecond) const {
    LightPreviewInputs in;
    in.effect = CurrentEffect();
    // Only the swatches the effect shows count, even if hidden ones are selected.
    const int nShown = LightControlsOf(m_traits.device, in.effect).nColours;
    for (int i = 0; i < std::min(nShown, kLedSwatches); ++i) {
        if (m_swatches[std::size_t(i)]->IsSelected()) in.colours.push_back(m_swatches[std::size_t(i)]->GetColor());
    }
    const int nSpeed = m_speed.GetValue();
    in.speed = nSpeed >= kLedSpeedMin && nSpeed <= kLedSpeedMax ? nSpeed : 0;
    in.brightness = m_bright.GetValue();
    // The direction buttons are set as a pair in ShowMode, so the second button's tick alone
    // decides the direction.
    in.direction = m_pDirSecond->IsTicked() ? nDirSecond : nDirFirst;
    return in;
}

// ---- what the controls report -----------------------------------------------------------------

void CLedDlg::OnSwatchReleased(bool bSelect, int nSwatch) {
    // Swatch numbers arrive in lParam, so out-of-range ones are dropped.
    if (nSwatch < 0 || nSwatch >= kLedSwatches) return;
    Commit([bSelect, nSwatch](Profile& profile, LightDevice device) {
        return SelectLightSwatch(profile, device, nSwatch, bSelect);
    });
}

void CLedDlg::OnColourPicked(int nSwatch) {
    if (nSwatch < 0 || nSwatch >= kLedSwatches) return;
    // The swatch holds the colour its picker closed with.
    const ColorRef colour = Swatch(nSwatch).GetColor();
    Commit([nSwatch, colour](Profile& profile, LightDevice device) {
        return SetLightSwatch(profile, device, nSwatch, colour);
    });
}

void CLedDlg::OnCommand(int nId) {
    switch (nId) {
    case kLedEffectListId:
        if (const int nEffect = CurrentEffect(); nEffect >= 0) ChooseEffect(nEffect);
        return;
    case kLedCycleBoxId: {
        // The edit asks for the opposite of the box's current tick, and Commit's reload then sets
        // the tick from the profile.
        const bool bOn = !m_pCycle->IsTicked();
        Commit([bOn](Profile& profile, LightDevice device) { return SetLightCycle(profile, device, bOn); });
        return;
    }
    case kLedDirFirstId:
    case kLedDirSecondId: {
        // Both buttons ask for their own direction, so pressing the one already ticked commits the
        // same direction again.
        const std::uint32_t direction = nId == kLedDirFirstId ? DirFirstCode() : DirSecondCode();
        Commit([direction](Profile& profile, LightDevice device) { return SetLightDirection(profile, device, direction); });
        return;
    }
    default:
        return;
    }
}

void CLedDlg::OnSliderChanged(int nSliderId) {
    // Labels follow the slider at once, even when Commit does nothing because no profile is
    // loaded.
    SetLabels();
    if (nSliderId == kLedSpeedSliderId) {
        const std::uint32_t speed = std::uint32_t(m_speed.GetValue());
        Commit([speed](Profile& profile, LightDevice device) { return SetLightSpeed(profile, device, speed); });
    } else {
        const std::uint32_t brightness = std::uint32_t(m_bright.GetValue());
        Commit([brightness](Profile& profile, LightDevice device) {
            return SetLightBrightness(profile, device, brightness);
        });
    }
}

std::intptr_t CLedDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        // Erasing is skipped because OnPaint covers the whole page itself.
        return 1;
    case WM_SLIDER_CHANGED:
        // The slider's id comes in lParam; other sliders' messages are ignored here.
        if (lParam == kLedSpeedSliderId || lParam == kLedBrightSliderId) OnSliderChanged(int(lParam));
        return 0;
    case WM_COLOR_BTN_RELEASED:
        // A nonzero wParam selects the swatch; zero deselects it.
        OnSwatchReleased(wParam != 0, int(lParam));
        return 0;
    case WM_COLOR_PICKED:
        OnColourPicked(int(lParam));
        return 0;
    case WM_COMMAND:
        // The control id is in the low word of wParam.
        OnCommand(LoWord(wParam));
        return 0;
    default:
        break;
    }
    return CSettingsPage::WindowProc(msg, wParam, lParam);
}

// ---- painting -----------------------------------------------------------------------------

void CLedDlg::OnPaint(QPainter& dc) {
    dc.fillRect(rect(), CSkin::Color(gVar.ClrPopWndBkg));
    // The tinted background is drawn over a plain fill, so the page is filled even before
    // SetBackground.
    if (!m_background.isNull()) dc.drawImage(QPoint(0, 0), m_background);
    const LedPageLayout& lay = m_traits.layout;
    dc.setFont(CSkin::Instance().Font());
    dc.setPen(CSkin::Color(gVar.Txt_clr));
    DrawTextFormatted(dc, Text("tc_ms14"), lay.effectTitle, kTextLine | DT_LEFT);
    // Swatch 0 is visible exactly when the effect has at least one colour, so the title goes with
    // the swatches.
    if (Swatch(0).isVisibleTo(this)) DrawTextFormatted(dc, Text("tc_adv_str4"), lay.coloursTitle, DT_WORDBREAK | DT_LEFT);
    if (m_pCycle->isVisibleTo(this)) {
        const QRect box = m_pCycle->geometry();
        DrawTextFormatted(dc, Text("tc_adv_str5"),
                          QRect(QPoint(box.right() + 1 + 5, box.top() - 2), QPoint(box.right() + 200, box.bottom())),
                          kTextLine | DT_LEFT);
    }
    if (m_speed.isVisibleTo(this)) {
        DrawTextFormatted(dc, Text("tc_speed"), lay.speedTitle, kTextLine | DT_LEFT);
        DrawTextFormatted(dc, m_speedLabel, LabelBeside(lay.speedSlider), kTextLine | DT_LEFT);
    }
    if (m_bright.isVisibleTo(this)) {
        DrawTextFormatted(dc, Text("tc_brightness"), m_brightTitle, kTextLine | DT_LEFT);
        // The slider's own geometry is used, because ShowEffect may have moved it down a row.
        DrawTextFormatted(dc, m_brightLabel, LabelBeside(m_bright.geometry()), kTextLine | DT_LEFT);
    }
    if (m_pDirFirst->isVisibleTo(this)) DrawTextFormatted(dc, Text("tc_direct"), lay.dirTitle, kTextLine | DT_LEFT);
}

}  // namespace pexon
