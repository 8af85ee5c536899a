/*
 * Runs the keyboard lighting page: two view check boxes, an effect list, brightness and speed
 * sliders, a colour swatch, a cycle box, direction arrows, a game group list, and two group
 * swatches, all over a keyboard picture owned elsewhere. Create must run before LoadProfile does
 * anything. LoadProfile fills the controls from the host's current profile and keeps a snapshot of
 * what it showed, so an unchanged profile is not reloaded. Control messages arrive through
 * WindowProc and become profile edits through Commit. A refused edit reloads the page; an accepted
 * one may be sent to the keyboard at once. Keys can be painted one by one only on the profile at
 * list position 1, under the per-key effect.
 */
#include "ui/pages/kblight/LedKbDlg.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "device/HidDev.h"
#include "platform/Text.h"
#include "preview/KeyboardPreview.h"
#include "profiles/edits/LightingEdits.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/MessageBoxes.h"
#include "ui/pages/ColorBtnDlg.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/keyboard/KBColorDlg.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace pexon {
namespace {

constexpr std::uint32_t kTextLine = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
// CreateSliders passes both lengths to average_scale_on_bar, which spreads the slider's stops
// evenly along the bar.
constexpr int kScaleLength = 170;
constexpr int kThumbLength = 18;
constexpr ColorRef kGroupSwatchFrame = 0x969696;
// Swatch i starts with colour i. Only swatch 0 is ever shown.
constexpr ColorRef kPresets[kKbLedSwatches] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
// The effect list names are cut to this many characters.
constexpr std::size_t kNameChars = 19;
// The profile on which keys may be painted one by one, and the one that always shows its
// lighting (position in the profile list).
constexpr int kPaintProfile = 1;
// At this profile position the mode boxes are hidden and the page always shows the lighting view.
constexpr int kLightingOnlyProfile = 0;

// Page-client rectangles, given by their edges (right and bottom outside).
constexpr QRect Edges(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
// For example, Edges(10, 15, 22, 27) is a 12 by 12 box whose top-left corner is at (10, 15).
constexpr QRect kModeBox1 = Edges(10, 15, 22, 27);
constexpr QRect kModeBox2 = Edges(10, 35, 22, 47);
constexpr QRect kEffectList = Edges(10, 52, 159, 73);
constexpr QRect kBrightSlider = Edges(20, 117, 190, 135);
// Takes the same spot as the brightness slider; KbControlsOf's flags decide which one is visible.
constexpr QRect kGroupList = Edges(20, 117, 158, 132);
constexpr QRect kSpeedSlider = Edges(20, 173, 190, 191);
constexpr QRect kGroupSwatchRect = Edges(20, 182, 40, 202);
constexpr QRect kGroupAllSwatchRect = Edges(80, 182, 100, 202);
constexpr QRect kLeftArrow = Edges(20, 227, 49, 245);
constexpr QRect kRightArrow = Edges(69, 227, 98, 245);
// With bArrowsRight, both arrows move right by this much: the left arrow from x 20 to 135, the
// right arrow from 69 to 184.
constexpr int kArrowsMovedBy = 115;
constexpr QRect kSwatch0 = Edges(20, 227, 40, 247);
// Each swatch sits 30 pixels right of the one before it, so swatch 3 spans x 110..130.
constexpr int kSwatchStep = 30;
constexpr QRect kCycleBox = Edges(20, 257, 32, 269);
constexpr QRect kBrightValue = Edges(200, 115, 230, 135);
constexpr QRect kSpeedValue = Edges(200, 171, 225, 191);

// A control's title sits in the 18 pixels above it.
QRect TitleAbove(const QRect& control, int nWidth = 220) {
    // For kBrightSlider at (20, 117) the title spans x 20..240 and y 97..115, ending 2 pixels
    // above the slider.
    return Edges(control.left(), control.top() - 20, control.left() + nWidth, control.top() - 2);
}

// A check box's label runs from 5 pixels right of the box.
QRect LabelBeside(const QRect& box) {
    // For kModeBox1 the label spans x 27..210 and y 13..27, starting 2 pixels above the box top.
    return Edges(box.left() + box.width() + 5, box.top() - 2, box.left() + box.width() + 200, box.top() + box.height());
}

// The keyboard block's lighting: its effects, the game group and the groups' colours.
bool SameLighting(const ProfileKeyboard& a, const ProfileKeyboard& b) {
    // Compares the arrays byte for byte, so a change to any mode or group colour counts as
    // different lighting. LoadProfile uses this to decide whether to skip a reload.
    return a.curLedMode == b.curLedMode && std::memcmp(a.ledModes, b.ledModes, sizeof(a.ledModes)) == 0 &&
           a.curGameGroup == b.curGameGroup &&
           std::memcmp(a.groupColours, b.groupColours, sizeof(a.groupColours)) == 0 &&
           a.group1Colour == b.group1Colour && a.group3Colour == b.group3Colour;
}

}  // namespace

// The sliders get the page as parent here. The page starts hidden at its fixed size.
CLedKbDlg_816Std::CLedKbDlg_816Std(CPageHost& host, CKBColorDlg& picture, QWidget* pParent)
    : CSettingsPage(pParent), m_host(host), m_picture(picture), m_speed(this), m_bright(this) {
    hide();
    resize(kKbLedPageWidth, kKbLedPageHeight);
    // A press where no control is moves the main window, as on its own background.
    SetDragByBackground(true);
    // The controls are made empty here; Create gives them images, ids and places.
    m_pModeBox1 = std::make_unique<CPngBtn>(this);
    m_pModeBox2 = std::make_unique<CPngBtn>(this);
    m_pEffects = std::make_unique<CComboBtn>(this);
    m_pGroups = std::make_unique<CComboBtn>(this);
    for (auto& pSwatch : m_swatches) pSwatch = std::make_unique<CColorBtnDlg>(this);
    m_pGroupSwatch = std::make_unique<CColorBtnDlg>(this);
    m_pGroupAllSwatch = std::make_unique<CColorBtnDlg>(this);
    m_pCycle = std::make_unique<CPngBtn>(this);
    m_pLeft = std::make_unique<CPngBtn>(this);
    m_pRight = std::make_unique<CPngBtn>(this);
}

CLedKbDlg_816Std::~CLedKbDlg_816Std() = default;

// Cuts the page's part out of the main window's background, and repaints.
void CLedKbDlg_816Std::SetBackground(const QImage& mainBackground, const QRect& rcPage) {
    m_background = CSkin::Instance().PopWindowBackground(mainBackground, rcPage);
    update();
}

// The thumb image must load before CreateSliders uses it. m_bCreated is set only once every
// control exists, which is what lets LoadProfile run. The page ends hidden with its lighting
// controls hidden, and the call always returns 1.
int CLedKbDlg_816Std::Create() {
    m_thumb = CSkin::Instance().Image(u"slider2.png");
    for (int i = 0; i < kKbLedSwatches; ++i) {
        CColorBtnDlg& swatch = Swatch(i);
        swatch.SetOpenMode(CColorBtnDlg::kOpenOnPress);
        swatch.SetFullPanel(false);
        swatch.SetIndex(i);
        swatch.SetColor(kPresets[i]);
        swatch.setGeometry(kSwatch0.translated(kSwatchStep * i, 0));
        // Only swatch 0 is shown. The others are placed along the row but stay hidden.
        swatch.setVisible(i == 0);
    }
    const auto makeGroupSwatch = [](CColorBtnDlg& swatch, int nIndex, const QRect& rc) {
        swatch.SetOpenMode(CColorBtnDlg::kOpenOnPress);
        swatch.SetFullPanel(true);
        swatch.SetFramed(true);
        swatch.SetIndex(nIndex);
        swatch.setGeometry(rc);
        swatch.hide();
    };
    // Both group swatches open the full colour panel and stay hidden until ShowGroup decides on
    // them.
    makeGroupSwatch(*m_pGroupSwatch, kKbGroupSwatch, kGroupSwatchRect);
    makeGroupSwatch(*m_pGroupAllSwatch, kKbGroupAllSwatch, kGroupAllSwatchRect);
    m_pGroupSwatch->SetColor(kPresets[0]);
    // The all-groups swatch starts with the no-colour stroke, as for colour 0 in OnColourPicked.
    m_pGroupAllSwatch->SetNoColorStroke(true);

    const bool bTips = CSkin::Instance().ButtonTips();
    const auto makeCheck = [&](CPngBtn& box, int nId, const QRect& rc) {
        box.Create({.stem = u"check", .kind = BtnKind::Check, .nId = nId, .bTip = bTips, .rc = rc,
                    .pParentBkg = &m_background});
        box.move(rc.topLeft());
    };
    makeCheck(*m_pModeBox1, kKbModeBox1Id, kModeBox1);
    makeCheck(*m_pModeBox2, kKbModeBox2Id, kModeBox2);
    makeCheck(*m_pCycle, kKbCycleBoxId, kCycleBox);
    // The lighting view (box 2) is the starting state.
    m_pModeBox2->SetTicked(true);
    // Both lists use the same skin, and each drops down exactly as wide as itself.
    for (auto [pList, nId, rc] : {std::tuple{m_pEffects.get(), kKbEffectListId, kEffectList},
                                  std::tuple{m_pGroups.get(), kKbGroupListId, kGroupList}}) {
        pList->Create({.normal = u"combo2_nr.png", .over = u"combo2_ov.png", .down = u"combo2_nr.png", .nId = nId,
                       .bTip = bTips, .rc = rc, .pParentBkg = &m_background});
        pList->SetDropWidth(rc.width());
    }
    const auto makeArrow = [&](CPngBtn& arrow, const char16_t* stem, int nId, const QRect& rc) {
        const std::u16string s(stem);
        // Check-kind buttons: hover looks like normal, and the ticked one shows its _ov image. The
        // right arrow starts ticked.
        arrow.Create({.normal = s + u"_nr.png", .over = s + u"_nr.png", .down = s + u"_ov.png", .kind = BtnKind::Check,
                      .nId = nId, .bTip = bTips, .rc = rc, .pParentBkg = &m_background});
        arrow.move(rc.topLeft());
    };
    makeArrow(*m_pLeft, u"lbtn", kKbLeftArrowId, kLeftArrow);
    makeArrow(*m_pRight, u"rbtn", kKbRightArrowId, kRightArrow);
    m_pRight->SetTicked(true);
    CreateSliders();
    FillLists();
    m_bCreated = true;
    HideLightingControls();
    hide();
    return 1;
}

void CLedKbDlg_816Std::CreateSliders() {
    // Each count is at least 1, so no slider range is empty.
    const int nSpeeds = std::max<int>(gVar.kb.SpeedNum, 1);
    const int nBrights = std::max<int>(gVar.kb.BriNum, 1);
    for (CPngSliderBar* pSlider : {&m_speed, &m_bright}) {
        const bool bSpeed = pSlider == &m_speed;
        const QRect rc = bSpeed ? kSpeedSlider : kBrightSlider;
        const int nMin = bSpeed ? 1 : 0;
        // Speed runs 1..SpeedNum and brightness 0..BriNum-1. With SpeedNum 5 the speed slider has
        // 5 stops, 1..5. With SpeedNum 0 it has one stop at 1.
        const int nMax = bSpeed ? nSpeeds : nBrights - 1;
        pSlider->CreateBar(m_thumb, &m_background, nMin, nMax, bSpeed ? kKbSpeedSliderId : kKbBrightSliderId,
                           QPoint(0, 0), false, rc, rc);
        std::vector<int> scale;
        CPngSliderBar::average_scale_on_bar(scale, kScaleLength, kThumbLength, nMax - nMin + 1);
        pSlider->SetScalePos(scale);
        // Both sliders start at position 1: the lowest speed (labelled 0), and brightness 1.
        pSlider->SetPos(1, false);
    }
    SetLabels();
}

void CLedKbDlg_816Std::FillLists() {
    // Capped at the size of a profile's ledModes array.
    const int nEffects = std::clamp<int>(gVar.kb.EffectNum, 0, int(kProKbLedModes));
    // Every effect has its place in the list: the per-key one is among the last.
    m_pEffects->SetItemLimit(nEffects);
    m_pEffects->ClearItems(0);
    for (int e = 0; e < nEffects; ++e) {
        // A set bit e in LedMask leaves effect e out, but each item keeps its effect number as its
        // value. With only bit 1 set, item 1 holds effect 2, so list positions and effect numbers
        // differ.
        if ((std::uint32_t(gVar.kb.LedMask) >> e) & 1u) continue;
        // The text ids are numbered from 1.
        std::u16string name = Text("tc_kb_led", e + 1);
        if (name.size() > kNameChars) name.resize(kNameChars);
        m_pEffects->AddItem(0, name, std::uint32_t(e));
    }
    m_pGroups->ClearItems(0);
    for (int g = 0; g < KbGameGroupCount(); ++g) {
        std::u16string name = Text("tc_game_mode", g + 1);
        if (name.size() > kNameChars) name.resize(kNameChars);
        m_pGroups->AddItem(0, name, std::uint32_t(g));
    }
}

// ---- state --------------------------------------------------------------------------------

bool CLedKbDlg_816Std::HasProfile() const { return m_host.CurrentProfile().profileId != 0; }

// Takes a 64-bit value so a 32-bit value from a list or profile is compared exactly. The valid
// range is 0..min(EffectNum, kProKbLedModes)-1.
bool CLedKbDlg_816Std::IsEffect(std::int64_t nEffect) const {
    return nEffect >= 0 && nEffect < std::min<std::int64_t>(gVar.kb.EffectNum, kProKbLedModes);
}

// With EffectNum 10 this is effect 8. KbControlsOf and the preview get PerKeyEffect()+2, which is
// EffectNum itself.
int CLedKbDlg_816Std::PerKeyEffect() const { return int(gVar.kb.EffectNum) - 2; }

// Returns -1 when nothing is selected or the item's value is no valid effect.
int CLedKbDlg_816Std::CurrentEffect() const {
    if (!m_pEffects || m_pEffects->GetSelectedIndex() < 0) return -1;
    const std::uint32_t nValue = m_pEffects->GetSelectedValue();
    return IsEffect(nValue) ? int(nValue) : -1;
}

int CLedKbDlg_816Std::CurrentGroup() const {
    if (!m_pGroups || m_pGroups->GetSelectedIndex() < 0) return -1;
    // The group value is not range-checked here; ShowGroup and the commands check it.
    return int(m_pGroups->GetSelectedValue());
}

bool CLedKbDlg_816Std::LightingMode() const { return m_pModeBox2->IsTicked(); }

// The slot of a mode's colours that the colour swatch shows and edits.
std::size_t CLedKbDlg_816Std::ColourSlot() const {
    // gVar's colour index is capped at the last swatch slot.
    return std::min<std::size_t>(gVar.kb.nColorIndex, kKbLedSwatches - 1);
}

// All of these must hold: the paint profile, the per-key effect, a multi-colour group, and a
// selected group.
bool CLedKbDlg_816Std::PerKeyEditing() const {
    return m_host.CurrentProfilePosition() == kPaintProfile && CurrentEffect() == PerKeyEffect() &&
           !IsSingleColourGroup(CurrentGroup()) && CurrentGroup() >= 0;
}

// ---- showing ------------------------------------------------------------------------------

void CLedKbDlg_816Std::HideLightingControls() {
    // ShowControls always shows the effect list, so it is hidden afterwards.
    ShowControls({});
    m_pEffects->hide();
}

void CLedKbDlg_816Std::ShowControls(const KbEffectControls& shown) {
    m_speed.setVisible(shown.bSpeed);
    m_bright.setVisible(shown.bBright);
    m_pLeft->setVisible(shown.bDirection);
    m_pRight->setVisible(shown.bDirection);
    // Without bArrowsRight the arrows return to their base places, so no earlier shift stays.
    const int nShift = shown.bArrowsRight ? kArrowsMovedBy : 0;
    m_pLeft->move(kLeftArrow.topLeft() + QPoint(nShift, 0));
    m_pRight->move(kRightArrow.topLeft() + QPoint(nShift, 0));
    Swatch(0).setVisible(shown.bColour);
    m_pCycle->setVisible(shown.bCycle);
    m_pGroups->setVisible(shown.bGame);
    // Which group swatches a game effect shows depends on the group and the profile.
    if (!shown.bGame) {
        m_pGroupSwatch->hide();
        m_pGroupAllSwatch->hide();
    }
    m_pEffects->show();
    update();
}

void CLedKbDlg_816Std::ShowEffect(int nEffect) {
    // An invalid effect changes nothing on the page.
    if (!IsEffect(nEffect)) return;
    const LedMode& mode = m_host.CurrentProfile().kb.ledModes[std::size_t(nEffect)];
    const KbEffectControls shown = KbControlsOf(nEffect, PerKeyEffect() + 2);
    ShowControls(shown);
    // A damaged profile's values are shown as the nearest the sliders have.
    m_speed.SetPos(std::clamp<int>(int(std::min<std::uint32_t>(mode.speed, 0xFFFF)), 1, std::max<int>(gVar.kb.SpeedNum, 1)),
                   false);
    m_bright.SetPos(std::clamp<int>(int(std::min<std::uint32_t>(mode.brightness, 0xFFFF)), 0,
                                    std::max<int>(gVar.kb.BriNum, 1) - 1),
                    false);
    SetLabels();
    // Shows the 24-bit colour of the swatch slot this keyboard uses.
    Swatch(0).SetColor(mode.colour[ColourSlot()] & 0xFFFFFF);
    Swatch(0).SetSelected(true);
    // An effect without the box never cycles, whatever a foreign profile holds.
    m_pCycle->SetTicked(shown.bCycle && mode.option != 0);
    // Any direction other than left shows the right arrow ticked.
    m_pLeft->SetTicked(mode.direction == kKbDirLeft);
    m_pRight->SetTicked(mode.direction != kKbDirLeft);

    if (nEffect == PerKeyEffect()) {
        // Keys show the group's own colours: no animation over them.
        m_picture.SetPreview(KeyboardPreview{});
        ShowGroup(CurrentGroup());
    } else {
        // Other effects clear the key colours, turn off painting and start their animated preview.
        m_picture.ClearColours();
        m_picture.AllowEdit(false);
        Preview();
    }
}

// Calls fn(k, matrix index) for each key k of the keyboard description that the picture has
// and whose matrix index names a group colour.
void CLedKbDlg_816Std::ForEachGroupKey(const std::function<void(int, int)>& fn) const {
    // Bounded by the smallest of three counts. With 104 keys described, 110 on the picture and
    // kKeyboardKeys at 108, keys 0..103 are visited.
    const int nKeys = std::clamp<int>(gVar.kb.nKeyCount, 0, std::min(m_picture.KeyCount(), kKeyboardKeys));
    for (int k = 0; k < nKeys; ++k) {
        if (HasOwnLight(k)) fn(k, gVar.kb.keys[k].nMatrixIndex);
    }
}

bool CLedKbDlg_816Std::HasOwnLight(int nKey) const {
    const int nKeys = std::clamp<int>(gVar.kb.nKeyCount, 0, std::min(m_picture.KeyCount(), kKeyboardKeys));
    if (nKey < 0 || nKey >= nKeys) return false;
    const int nMatrix = gVar.kb.keys[nKey].nMatrixIndex;
    // The matrix index must fall inside one group's colour row, because it indexes groupColours[g]
    // directly.
    return nMatrix >= 0 && nMatrix < int(kProGroupColours);
}

// The per-key colours of group g on the picture, and the group swatches that fit it.
void CLedKbDlg_816Std::ShowGroup(int nGroup) {
    // Clearing first leaves keys without their own light unlit. An out-of-range group leaves the
    // picture cleared and the swatches unchanged.
    m_picture.ClearColours();
    if (nGroup < 0 || nGroup >= int(kProGameGroups)) return;
    const Profile& profile = m_host.CurrentProfile();
    ForEachGroupKey([&](int k, int nMatrix) { m_picture.SetKeyColour(k, profile.kb.groupColours[nGroup][nMatrix]); });
    const bool bPaintProfile = m_host.CurrentProfilePosition() == kPaintProfile;
    // In a single-colour group the all-groups swatch shows group1Colour for group 1 and
    // group3Colour otherwise, and keys cannot be painted. In other groups both swatches appear and
    // painting is allowed, but only on the paint profile.
    if (IsSingleColourGroup(nGroup)) {
        m_pGroupSwatch->hide();
        m_pGroupAllSwatch->SetNoColorStroke(false);
        m_pGroupAllSwatch->SetColor(nGroup == 1 ? profile.kb.group1Colour : profile.kb.group3Colour);
        m_pGroupAllSwatch->setVisible(bPaintProfile);
        m_picture.AllowEdit(false);
    } else {
        m_pGroupAllSwatch->SetNoColorStroke(true);
        m_pGroupSwatch->setVisible(bPaintProfile);
        m_pGroupAllSwatch->setVisible(bPaintProfile);
        m_picture.AllowEdit(bPaintProfile);
    }
    update();
}

void CLedKbDlg_816Std::SetLabels() {
    // The speed label counts from 0, so slider position 1 reads "0".
    m_speedLabel = FormatU16("%d", m_speed.GetValue() - 1);
    m_brightLabel = FormatU16("%d", m_bright.GetValue());
    update();
}

void CLedKbDlg_816Std::Preview() {
    // A ShowEffect flag of 0 turns previews off. The per-key effect never gets an animated
    // preview.
    if (gVar.kb.ShowEffect == 0) return;
    const int nEffect = CurrentEffect();
    if (nEffect < 0 || nEffect == PerKeyEffect()) return;
    m_picture.SetPreview(BuildKeyboardPreview({.nEffect = nEffect,
                                               .nBrightness = m_bright.GetValue(),
                                               .nSpeed = m_speed.GetValue(),
                                               .colour = Swatch(0).GetColor(),
                                               .nColourCycle = m_pCycle->IsTicked() ? 1 : 0,
                                               .nDirection = int(m_pLeft->IsTicked() ? kKbDirLeft : kKbDirRight),
                                               .nEffectNum = PerKeyEffect() + 2}));
}

// Used on the lighting-only profile. It forces the lighting view on screen without editing the
// profile, unlike OnModeBox.
void CLedKbDlg_816Std::ShowModeBoxes(bool bShow) {
    m_pModeBox1->setVisible(bShow);
    if (!bShow) {
        m_pModeBox1->SetTicked(false);
        m_pModeBox2->SetTicked(true);
        SwitchPicture(true);
        if (const int nEffect = CurrentEffect(); nEffect >= 0) {
            ShowEffect(nEffect);
        } else {
            ShowControls({});
        }
    }
    update();
}

// ---- the profile ------------------------------------------------------------------------------

void CLedKbDlg_816Std::LoadProfile() {
    // Nothing happens before Create or without a profile.
    if (!m_bCreated || !HasProfile()) return;
    const Profile& profile = m_host.CurrentProfile();
    // Shown again after someone changed another setting: a running preview goes on as it was.
    if (m_bLoaded && m_shown && m_shown->profileId == profile.profileId &&
        m_shown->position == m_host.CurrentProfilePosition() && m_shown->modeSel == profile.kbLedModeSel &&
        SameLighting(m_shown->kb, profile.kb)) {
        return;
    }
    const std::uint32_t nEffect = profile.kb.curLedMode;
    // Fails both for an out-of-range effect and for one that LedMask left out of the list.
    m_bLoaded = IsEffect(nEffect) && m_pEffects->SelectByValue(nEffect) != 0;
    if (!m_bLoaded) {
        // A damaged or foreign profile may name an effect the keyboard does not have: the page
        // changes nothing until the user picks one.
        LogWrite("Keyboard lighting: the profile's effect %u is not offered", unsigned(nEffect));
        // With no selection CurrentEffect is -1, so Commit refuses every edit.
        m_pEffects->SelectByIndex(-1);
    }
    // A group past the list (a damaged profile) shows as group 0.
    int nGroup = profile.kb.curGameGroup;
    if (nGroup >= KbGameGroupCount()) {
        LogWrite("Get wrong nCurGameGroup value");
        nGroup = 0;
    }
    m_pGroups->SelectByValue(std::uint32_t(nGroup));
    // The picture is set to lighting and cleared before ShowEffect draws the preview or the group
    // colours.
    m_picture.SetMode(CKBColorDlg::kModeLighting);
    m_picture.ClearColours();
    if (m_bLoaded) {
        ShowEffect(int(nEffect));
    } else {
        ShowControls({});
    }
    // kbLedModeSel 1 selects the first box's view; any other value selects the lighting view.
    if (m_host.CurrentProfilePosition() == kLightingOnlyProfile) {
        ShowModeBoxes(false);
    } else {
        ShowModeBoxes(true);
        ShowModeBox(profile.kbLedModeSel != 1);
    }
    // The snapshot lets the next LoadProfile skip when nothing has changed.
    RememberShown();
}

void CLedKbDlg_816Std::RememberShown() {
    const Profile& profile = m_host.CurrentProfile();
    // Keeps a copy of the whole keyboard block, so later edits to the profile do not alter the
    // snapshot.
    m_shown = std::make_unique<Shown>(
        Shown{profile.profileId, m_host.CurrentProfilePosition(), profile.kbLedModeSel, profile.kb});
}

// The single gate for effect edits. On refusal the snapshot is dropped so LoadProfile cannot skip,
// and the controls return to the stored values. On success the snapshot is renewed, and the change
// goes to the keyboard only when the edit reports flags and ApplyNow is on.
bool CLedKbDlg_816Std::Commit(const ProfileEditFn& edit) {
    // Controls that show no profile's effect have nothing to change.
    if (!m_bLoaded || !HasProfile() || CurrentEffect() < 0) return false;
    const EditResult result = m_host.Edit(edit, this);
    if (!result) {
        ShowMsg(this, result.refusal);
        // The page shows the profile as it still is.
        m_shown.reset();
        LoadProfile();
        return false;
    }
    RememberShown();
    // Every taken change is applied, as the user expects of ApplyNow, even one the profile held.
    if (result.applyFlags != 0 && m_host.ApplyNow()) m_host.RequestApply(DeviceFamily::Keyboard, result.applyFlags);
    return true;
}

void CLedKbDlg_816Std::CommitToEffect(const ProfileEditFn& edit) {
    // The controls are redrawn from the edited profile, so clamped or adjusted values show as
    // stored.
    if (Commit(edit)) ShowEffect(CurrentEffect());
}

void CLedKbDlg_816Std::SetModalOpen(bool bOpen) { m_picture.SetModalOpen(bOpen); }

// ---- what the controls report -----------------------------------------------------------------

// The main window puts the keyboard picture into the mode, with every key unlit.
void CLedKbDlg_816Std::SwitchPicture(bool bLighting) {
    // Without a parent window the picture is not switched.
    if (CVxWnd* pParent = GetParentWnd()) pParent->SendMessage(WM_KB_LIGHT_MODE, bLighting ? 1 : 0);
}

// Exactly one box ends ticked. The first box's view hides every lighting control.
void CLedKbDlg_816Std::ShowModeBox(bool bLighting) {
    m_pModeBox1->SetTicked(!bLighting);
    m_pModeBox2->SetTicked(bLighting);
    SwitchPicture(bLighting);
    if (!bLighting) {
        HideLightingControls();
        update();
        return;
    }
    // The picture came back unlit: the effect shows again.
    if (const int nEffect = CurrentEffect(); nEffect >= 0) {
        ShowEffect(nEffect);
    } else {
        ShowControls({});
    }
}

// The view choice is stored in the profile through SetKbLightingMode. A refused edit reloads the
// page instead of switching the view.
void CLedKbDlg_816Std::OnModeBox(bool bLighting) {
    if (HasProfile()) {
        const EditResult result =
            m_host.Edit([bLighting](Profile& profile) { return SetKbLightingMode(profile, bLighting); }, this);
        if (!result) {
            ShowMsg(this, result.refusal);
            m_shown.reset();
            LoadProfile();
            return;
        }
        // Which of its two views the page shows is kept with the profile; the keyboard holds
        // neither box, so nothing is written to it.
        RememberShown();
    }
    ShowModeBox(bLighting);
}

void CLedKbDlg_816Std::OnCommand(int nId) {
    // Without a profile no command is handled.
    if (!HasProfile()) return;
    switch (nId) {
    case kKbModeBox1Id:
    case kKbModeBox2Id:
        OnModeBox(nId == kKbModeBox2Id);
        return;
    case kKbEffectListId: {
        const int nEffect = CurrentEffect();
        if (nEffect < 0) return;
        // A page that shows no effect yet (a damaged profile's) is made whole by the choice.
        m_bLoaded = true;
        CommitToEffect([nEffect](Profile& profile) { return SetKbLightEffect(profile, nEffect); });
        return;
    }
    case kKbCycleBoxId: {
        // The new state is the opposite of the current tick. ShowEffect then sets the tick from
        // the stored value.
        const bool bOn = !m_pCycle->IsTicked();
        CommitToEffect([bOn](Profile& profile) { return SetKbLightCycle(profile, bOn); });
        return;
    }
    case kKbLeftArrowId:
    case kKbRightArrowId: {
        const std::uint32_t direction = nId == kKbLeftArrowId ? kKbDirLeft : kKbDirRight;
        CommitToEffect([direction](Profile& profile) { return SetKbLightDirection(profile, direction); });
        return;
    }
    case kKbGroupListId: {
        // A missing selection (-1) changes nothing.
        const int nGroup = CurrentGroup();
        if (nGroup < 0) return;
        CommitToEffect([nGroup](Profile& profile) { return SetKbGameGroup(profile, nGroup); });
        return;
    }
    default:
        return;
    }
}

void CLedKbDlg_816Std::OnSliderChanged(int nSliderId) {
    // The labels update even without a profile.
    SetLabels();
    if (!HasProfile()) return;
    if (nSliderId == kKbSpeedSliderId) {
        // The page counts speeds from 0, the slider from 1.
        const int nSpeed = m_speed.GetValue() - 1;
        CommitToEffect([nSpeed](Profile& profile) { return SetKbLightSpeed(profile, nSpeed); });
    } else {
        // Brightness goes to the profile as the slider shows it; speed is shifted down by one, so
        // position 3 stores 2.
        const int nBright = m_bright.GetValue();
        CommitToEffect([nBright](Profile& profile) { return SetKbLightBrightness(profile, nBright); });
    }
}

void CLedKbDlg_816Std::OnColourPicked(ColorRef colour, int nSwatch) {
    if (!HasProfile()) return;
    // Only 24 bits of colour are kept.
    colour &= 0xFFFFFF;
    // Outside the per-key effect only swatch 0 edits anything; the group swatches' reports are
    // ignored.
    if (CurrentEffect() != PerKeyEffect()) {
        if (nSwatch == 0) CommitToEffect([colour](Profile& profile) { return SetKbLightColour(profile, colour); });
        return;
    }
    if (nSwatch == kKbGroupSwatch) {
        // The colour keys will be painted with: nothing changes yet.
        m_pGroupSwatch->SetColor(colour);
        m_pGroupSwatch->SetSelected(true);
        return;
    }
    if (nSwatch != kKbGroupAllSwatch) return;
    const int nGroup = CurrentGroup();
    if (IsSingleColourGroup(nGroup)) {
        // Nothing on the picture changes unless the profile takes the colour.
        if (!Commit([nGroup, colour](Profile& profile) { return SetKbGroupColour(profile, nGroup, colour); })) return;
        // Every lit key of the group takes its one colour.
        for (int k = 0; k < m_picture.KeyCount(); ++k) {
            if (m_picture.Cell(k).colour != 0) m_picture.SetKeyColour(k, colour);
        }
    } else {
        // Every key with its own light is painted, and ShowGroup then redraws the picture from the
        // profile.
        std::vector<int> keys;
        ForEachGroupKey([&](int k, int) { keys.push_back(k); });
        if (!Commit([nGroup, keys, colour](Profile& profile) { return PaintKbGroupKeys(profile, nGroup, keys, colour); })) {
            return;
        }
        ShowGroup(nGroup);
    }
    m_pGroupAllSwatch->SetColor(colour);
    m_pGroupAllSwatch->SetSelected(true);
    // Colour 0 shows the no-colour stroke.
    m_pGroupAllSwatch->SetNoColorStroke(colour == 0);
}

void CLedKbDlg_816Std::PaintKeys(const std::vector<int>& keys, ColorRef colour) {
    const int nGroup = CurrentGroup();
    // An empty key list changes nothing.
    if (keys.empty()) return;
    if (Commit([nGroup, keys, colour](Profile& profile) { return PaintKbGroupKeys(profile, nGroup, keys, colour); })) {
        ShowGroup(nGroup);
    }
}

void CLedKbDlg_816Std::OnKeyClicked(int nKey) {
    // Only keys with a light of their own take a colour.
    if (!HasProfile() || !PerKeyEditing() || !HasOwnLight(nKey)) return;
    const ColorRef colour = m_pGroupSwatch->GetColor();
    // A second click with the same colour leaves the key unlit.
    PaintKeys({nKey}, m_picture.Cell(nKey).colour == colour ? 0 : colour);
}

void CLedKbDlg_816Std::OnBandDone() {
    if (!HasProfile() || !PerKeyEditing()) return;
    std::vector<int> keys;
    for (const int nKey : m_picture.BandResult()) {
        // Keys in the band without their own light are dropped; an empty result changes nothing.
        if (HasOwnLight(nKey)) keys.push_back(nKey);
    }
    PaintKeys(keys, m_pGroupSwatch->GetColor());
}

std::intptr_t CLedKbDlg_816Std::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    // The background is never erased here, because OnPaint covers the whole page.
    case WM_ERASEBKGND:
        return 1;
    case WM_SLIDER_TRACKING:
        // Dragging only updates the labels; the profile changes when the slider reports
        // WM_SLIDER_CHANGED.
        SetLabels();
        return 0;
    case WM_SLIDER_CHANGED:
        if (lParam == kKbSpeedSliderId || lParam == kKbBrightSliderId) OnSliderChanged(int(lParam));
        return 0;
    case WM_COLOR_PICKED:
        OnColourPicked(ColorRef(wParam), int(lParam));
        return 0;
    case WM_KB_KEY_CLICKED:
        OnKeyClicked(int(wParam));
        return 0;
    case WM_KB_BAND_RELEASED:
        OnBandDone();
        return 0;
    case WM_COLOR_BTN_RELEASED:
    // Both messages are taken and dropped here, so CSettingsPage never sees them.
    case WM_MENU_COMMAND:
        return 0;
    case WM_COMMAND:
        // The low word carries the control id.
        OnCommand(LoWord(wParam));
        return 0;
    default:
        break;
    }
    return CSettingsPage::WindowProc(msg, wParam, lParam);
}

// ---- painting -----------------------------------------------------------------------------

void CLedKbDlg_816Std::OnPaint(QPainter& dc) {
    // The skin colour fills the page first, so it shows wherever the background image is null or
    // does not reach.
    dc.fillRect(rect(), CSkin::Color(gVar.ClrPopWndBkg));
    if (!m_background.isNull()) dc.drawImage(QPoint(0, 0), m_background);
    dc.setFont(CSkin::Instance().Font());
    dc.setPen(CSkin::Color(gVar.Txt_clr));
    const auto shown = [this](const QWidget& w) { return w.isVisibleTo(this); };
    if (shown(*m_pModeBox1)) DrawTextFormatted(dc, Text("tc_kb1"), LabelBeside(kModeBox1), kTextLine | DT_LEFT);
    // The second mode box's label is always drawn; the others only appear with their controls.
    DrawTextFormatted(dc, Text("tc_kb2"), LabelBeside(kModeBox2), kTextLine | DT_LEFT);
    if (shown(*m_pCycle)) DrawTextFormatted(dc, Text("tc_adv_str5"), LabelBeside(kCycleBox), kTextLine | DT_LEFT);
    if (shown(m_bright)) DrawTextFormatted(dc, Text("tc_brightness"), TitleAbove(kBrightSlider), kTextLine | DT_LEFT);
    if (shown(m_speed)) DrawTextFormatted(dc, Text("tc_speed"), TitleAbove(kSpeedSlider), kTextLine | DT_LEFT);
    if (shown(*m_pGroups)) DrawTextFormatted(dc, Text("tc_adv_str6"), TitleAbove(kGroupList), kTextLine | DT_LEFT);
    if (shown(Swatch(0))) DrawTextFormatted(dc, Text("tc_ms8"), TitleAbove(kSwatch0), kTextLine | DT_LEFT);
    // This title's width ends 2 pixels before the all-groups swatch: 80 - 20 - 2 = 58.
    if (shown(*m_pGroupSwatch)) DrawTextFormatted(dc, Text("tc_adv_str7"), TitleAbove(kGroupSwatchRect, kGroupAllSwatchRect.left() - kGroupSwatchRect.left() - 2), kTextLine | DT_LEFT);
    if (shown(*m_pGroupAllSwatch)) {
        DrawTextFormatted(dc, Text("tc_adv_str8"), TitleAbove(kGroupAllSwatchRect), kTextLine | DT_LEFT);
    }
    // Placed from the arrows' current geometry, so the title follows them when they move right.
    if (shown(*m_pLeft)) DrawTextFormatted(dc, Text("tc_direct"), TitleAbove(m_pLeft->geometry(), 100), kTextLine | DT_LEFT);
    // The two value labels use the button text colour, not the title colour.
    dc.setPen(CSkin::Color(gVar.Btn_txt_clr_nr));
    if (shown(m_bright)) DrawTextFormatted(dc, m_brightLabel, kBrightValue, kTextLine | DT_LEFT);
    if (shown(m_speed)) DrawTextFormatted(dc, m_speedLabel, kSpeedValue, kTextLine | DT_LEFT);
}

}  // namespace pexon
