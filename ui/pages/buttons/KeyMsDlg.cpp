/*
 * Runs the mouse button page. It lays out one label per button and up to three key-mode radios
 * from the current sensor's ButtonLayout, and fills each label with the function name of the
 * profile's entry for that button in the current key mode. A label click opens the skin function
 * menu. The chosen command travels WM_MENU_COMMAND → OnFunctionChosen → CompleteEntry, which may
 * open the macro chooser, a key-capture message box or the fire window, and then → AssignFunction,
 * which edits the profile through the host and may request an apply. m_layout, m_nMode and
 * m_background are shared by placing, filling and painting, so Refresh reads the layout again
 * before it places and fills. A timer polls label hover to light the linked picture's mark.
 */
#include "ui/pages/buttons/KeyMsDlg.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "device/DeviceEvents.h"
#include "keys/FunctionName.h"
#include "platform/Text.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/MessageBoxes.h"
#include "ui/main/MsgDlg.h"
#include "profiles/edits/KeyMode.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/buttons/KeyMarkDlg.h"
#include "ui/pages/fire/FirekeyDlg.h"
#include "ui/pages/picker/PickMacroDlg.h"

#include <QPainter>
#include <QScreen>

#include <algorithm>

namespace pexon {

namespace {

// A locked button's text, in every state.
constexpr ColorRef kLockedText = 0x646464;
// Outline colour of the page frame that OnPaint draws while gVar.FrameDebug is non-zero.
constexpr ColorRef kFrameDebugColour = 0x00FF00;
// Number pictures sit left of their labels.
constexpr QPoint kNumberOffset(-34, -1);
// Side of each key-mode radio in pixels; PlaceControls adds its spacing to this to get the step
// between radios.
constexpr int kRadioSize = 15;
// A key-mode caption starts this far right of its radio and is cut with an ellipsis past
// kCaptionWidth.
constexpr int kCaptionGap = 5;
constexpr int kCaptionWidth = 215;

// Turns a left/top/right/bottom Rect into a QRect with width right − left; e.g. {10, 20, 110, 40}
// gives x 10, y 20, 100 × 20.
QRect FromRect(const Rect& rc) { return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top); }

}  // namespace

// The label and radio widgets are made here but not created, so SetPageRect and PlaceControls can
// test IsCreated before Create has run.
CKeyMsDlg::CKeyMsDlg(QWidget* pParent, CPageHost& host) : CSettingsPage(pParent), m_host(host) {
    SetDragByBackground(true);
    for (auto& pLabel : m_labels) pLabel = new CPngBtn(this);
    for (auto& pRadio : m_radios) pRadio = new CPngBtn(this);
    // Default macro chooser: returns false on cancel and leaves dwMacroId as the caller set it.
    m_chooseMacro = [this](QWidget* pOwner, std::uint32_t& dwMacroId) {
        CPickMacroDlg dlg(m_host);
        if (dlg.DoModal(pOwner) != IDOK) return false;
        dwMacroId = dlg.GetMacroId();
        return true;
    };
    // Default fire window: edits the given copy of the entry and writes it back only on OK.
    m_fireWindow = [this](QWidget* pOwner, KeyEntry& entry) {
        CFirekeyDlg dlg(entry, m_host.Names());
        if (dlg.DoModal(pOwner) != IDOK) return false;
        entry = dlg.GetEntry();
        return true;
    };
}

CKeyMsDlg::~CKeyMsDlg() = default;

// Cuts the page's background out of the parent image so the labels and radios can draw the part
// under them. It refreshes only once Create has made the controls, so an early call just stores
// the geometry and the background.
void CKeyMsDlg::SetPageRect(const QRect& rcPage, const QImage& parentBackground) {
    setGeometry(rcPage);
    const QImage mainBkg = parentBackground.isNull() ? CSkin::Instance().Image(u"main_nr.png") : parentBackground;
    m_background = CSkin::CutBackground(mainBkg, rcPage);
    // The controls draw the part of the background under them.
    if (m_labels[0]->IsCreated() || m_radios[0]->IsCreated()) Refresh();
}

// The order matters: the background must exist before the controls take a pointer to it, and the
// layout must be read before LabelRect gives positions.
int CKeyMsDlg::Create(const QRect& rcPage, const QImage& parentBackground) {
    const CSkin& skin = CSkin::Instance();
    SetPageRect(rcPage, parentBackground);
    for (int n = 0; n < kMouseButtons; ++n) {
        // Picture names count from 1; e.g. button 0 takes number1.png.
        m_numbers[std::size_t(n)] = skin.MouseImage(FormatU16("number%01d.png", n + 1));
    }
    m_layout = CurrentButtonLayout();
    for (int n = 0; n < kMouseButtons; ++n) {
        m_labels[std::size_t(n)]->Create(BtnDesc{.normal = u"button2_nr.png",
                                                 .over = u"button2_ov.png",
                                                 .down = u"button2_ov.png",
                                                 .nId = kKeyMsLabelId + n,
                                                 .rc = LabelRect(n),
                                                 .pParentBkg = &m_background,
                                                 .bkgOffset = -LabelRect(n).topLeft()});
    }
    // Every radio is created; PlaceControls hides those that the sensor's key-mode count does not
    // use.
    for (int k = 0; k < kMouseKeyModes; ++k) {
        m_radios[std::size_t(k)]->Create(BtnDesc{.normal = u"radio_nr.png",
                                                 .over = u"radio_nr.png",
                                                 .down = u"radio_dn.png",
                                                 .kind = BtnKind::Check,
                                                 .nId = kKeyMsRadioId + k,
                                                 .rc = QRect(0, 0, kRadioSize, kRadioSize),
                                                 .pParentBkg = &m_background});
    }
    // Starts the hover poll that WindowProc handles on WM_TIMER.
    SetTimer(kKeyMsHighlightTimer, kKeyMsHighlightMs);
    Refresh();
    return 1;
}

// Label positions come from the key-mode-0 defaults table. Without defaults, or for an index out
// of range, the rect is empty, which places the label at the page origin.
QRect CKeyMsDlg::LabelRect(int nButton) const {
    if (!m_layout.defaults || nButton < 0 || nButton >= kMouseButtons) return {};
    return FromRect(m_layout.defaults[0][nButton].rc);
}

// A profile counts as loaded only with the expected magic and a non-zero id; without one, the
// labels show defaults and nothing is written.
bool CKeyMsDlg::IsProfileLoaded() {
    const Profile& profile = m_host.CurrentProfile();
    return profile.dwMagicNumber == kProfileMagic && profile.profileId != 0;
}

void CKeyMsDlg::Refresh() {
    // Read again first: a sensor change alters the button count, the modes and the defaults, and
    // both placing and filling use them.
    m_layout = CurrentButtonLayout();
    PlaceControls();
    // A key mode the mouse does not have is shown and edited as the mouse's last one, as the
    // rate page and pexonctl take it.
    m_nMode = std::min(EffectiveKeyMode(m_host.CurrentProfile().ms, gVar.pSensorCfg), std::max(m_layout.nModes - 1, 0));
    for (int k = 0; k < kMouseKeyModes; ++k) m_radios[std::size_t(k)]->SetTicked(k == m_nMode);
    FillLabels();
    if (m_pMarks) m_pMarks->Refresh();
    update();
}

// Moves each created label to its layout rect, points it at its slice of the background, applies
// its locked state again, and hides labels beyond the sensor's button count.
void CKeyMsDlg::PlaceControls() {
    for (int n = 0; n < kMouseButtons; ++n) {
        CPngBtn* pLabel = m_labels[std::size_t(n)];
        if (!pLabel->IsCreated()) continue;
        const QRect rc = LabelRect(n);
        pLabel->move(rc.topLeft());
        pLabel->SetBackground(m_background, -rc.topLeft());
        ShowLabelState(n);
        pLabel->setVisible(n < m_layout.nButtons);
    }

    // The radios stand above the first label: three spread from its left, two from its left edge.
    const QRect first = LabelRect(0);
    // With one mode or none, nStep stays 0 and no radio is shown.
    QRect radio;
    int nStep = 0;
    if (m_layout.nModes == 3) {
        // Three modes: the first radio sits 35 px left of and 30 px above the first label, and
        // each next one 77 px further; e.g. a label at (100, 200) gives radios at x 65, 142, 219
        // and y 170.
        radio = QRect(first.left() - 35, first.top() - 30, kRadioSize, kRadioSize);
        nStep = kRadioSize + 62;
    } else if (m_layout.nModes == 2) {
        // Two modes: the radios start at the label's left edge, 105 px apart; e.g. x 100 and 205.
        radio = QRect(first.left(), first.top() - 30, kRadioSize, kRadioSize);
        nStep = kRadioSize + 90;
    }
    for (int k = 0; k < kMouseKeyModes; ++k) {
        CPngBtn* pRadio = m_radios[std::size_t(k)];
        // Radios are shown only when there are at least two modes.
        const bool bShown = m_layout.nModes >= 2 && k < m_layout.nModes && pRadio->IsCreated();
        if (bShown) {
            const QRect rc = radio.translated(k * nStep, 0);
            pRadio->move(rc.topLeft());
            pRadio->SetBackground(m_background, -rc.topLeft());
        }
        pRadio->setVisible(bShown);
    }
}

// With a loaded profile, an entry without a name is replaced by the button's default inside the
// profile, so later edits and applies see that default; without a profile the default is only
// shown.
void CKeyMsDlg::FillLabels() {
    Profile& profile = m_host.CurrentProfile();
    const bool bProfile = IsProfileLoaded();
    for (int n = 0; n < m_layout.nButtons; ++n) {
        // Identity slots show a fixed text and a tooltip with the reason, and their entry is left
        // untouched.
        if (ShowLabelState(n)) {
            m_labels[std::size_t(n)]->SetText(u"Not available");
            m_labels[std::size_t(n)]->SetToolTip(IdentitySlotReason(m_nMode, n));
            continue;
        }
        KeyEntry& entry = profile.ms.keys[m_nMode][n];
        if (FunctionName(entry, m_host.Names()).empty() && m_layout.defaults) {
            // An entry without a name (never set, or damaged) is the button's default.
            if (bProfile) {
                entry = m_layout.defaults[m_nMode][n];
            } else {
                SetLabelText(n, m_layout.defaults[m_nMode][n]);
                continue;
            }
        }
        SetLabelText(n, entry);
    }
}

bool CKeyMsDlg::ShowLabelState(int nButton) {
    // Locked buttons, and in this key mode the slots the mouse's identity takes, are shown
    // greyed and take no click.
    const bool bIdentity = m_layout.HoldsIdentity(m_nMode, nButton);
    // Bit n of keyMask locks button n; e.g. a mask of 0x5 locks buttons 0 and 2.
    const bool bLocked = bIdentity || (m_layout.keyMask & (1u << nButton)) != 0;
    CPngBtn* pLabel = m_labels[std::size_t(nButton)];
    if (bLocked) {
        pLabel->SetTextColors(kLockedText, kLockedText, kLockedText);
    } else {
        const TextColors colors = CSkin::Instance().ButtonText();
        pLabel->SetTextColors(colors.normal, colors.over, colors.down);
    }
    // A disabled label sends no WM_COMMAND, so a locked button never opens the menu.
    pLabel->EnableWindow(!bLocked);
    return bIdentity;
}

void CKeyMsDlg::SetLabelText(int nButton, const KeyEntry& entry) {
    CPngBtn* pLabel = m_labels[std::size_t(nButton)];
    const std::u16string text = FunctionName(entry, m_host.Names());
    pLabel->SetText(text);
    // Tooltips repeat the function name only while gVar.BtnTips is non-zero.
    if (gVar.BtnTips != 0) pLabel->SetToolTip(text);
}

std::vector<MenuItem> CKeyMsDlg::FunctionMenu() const { return BuildFunctionMenu(CurrentMenuOptions(), m_host.Names()); }

// The height counts only the top-level items, as TopLevelCount passes them in; e.g. 8 items give
// 160 px.
QPoint CKeyMsDlg::MenuPosition(int nButton, int nItems) const {
    const CPngBtn* pLabel = Label(nButton);
    if (!pLabel) return {};
    const QPoint top = pLabel->mapToGlobal(QPoint(0, 0));
    const QPoint below = pLabel->mapToGlobal(QPoint(0, pLabel->height()));
    const int nMenuHeight = kKeyMsMenuItemHeight * nItems;
    const QScreen* pScreen = pLabel->screen();
    // Without a screen, the bottom is set so that the menu just fits below the label.
    const int nScreenBottom = pScreen ? pScreen->geometry().bottom() + 1 : below.y() + nMenuHeight;
    // Where the menu would leave the screen below the label, it opens above it.
    if (nScreenBottom < below.y() + nMenuHeight) return QPoint(top.x(), top.y() - nMenuHeight);
    return below;
}

// The menu is as wide as the label. Its command comes back as WM_MENU_COMMAND, with the button
// passed along here.
void CKeyMsDlg::OpenMenu(int nButton) {
    const std::vector<MenuItem> items = FunctionMenu();
    const TextColors colors = CSkin::Instance().MenuText();
    const CPngBtn* pLabel = Label(nButton);
    ShowSkinmenu(GetSafeHwnd(), kKeyMsMenuItemHeight, pLabel->width(), MenuPosition(nButton, TopLevelCount(items)),
                 colors.normal, colors.over, colors.down, nButton, items);
}

// Turns a menu command into the entry to store, opening whatever window the command needs. False
// leaves the button as it was: on cancel, when no macro exists, or when nothing was captured.
bool CKeyMsDlg::CompleteEntry(int nMode, int nButton, std::uint32_t nCommand, KeyEntry& entry) {
    switch (NeedsOf(nCommand)) {
    case CommandNeeds::Ignore:
        return false;
    case CommandNeeds::Nothing:
        entry = EntryOfCommand(nCommand);
        return true;
    case CommandNeeds::Macro: {
        // With no macros, a message is shown instead of an empty chooser.
        if (m_host.Macros().Count() == 0) {
            ShowMsg(window(), Text("tc_msg9"));
            return false;
        }
        std::uint32_t dwMacroId = 0;
        if (!m_chooseMacro) {
            LogWrite("Macro chooser missing: button %d keeps its function", nButton);
            return false;
        }
        // A macro id of 0 counts as no choice.
        if (!m_chooseMacro(window(), dwMacroId) || dwMacroId == 0) return false;
        entry = EntryOfMacro(dwMacroId);
        return true;
    }
    case CommandNeeds::KeyCapture: {
        CMsgDlg dlg;
        dlg.SetMode(kMsgModeKey);
        dlg.SetMessage(Text("tc_msg2"));
        // A zero combination means no key was captured, so nothing is stored.
        if (dlg.DoModal(window()) != IDOK || dlg.GetCombination() == 0) return false;
        entry = EntryOfCombination(dlg.GetCombination());
        return true;
    }
    case CommandNeeds::FireSettings: {
        if (!m_fireWindow) {
            LogWrite("Fire window missing: button %d keeps its function", nButton);
            return false;
        }
        // The fire window starts from the button's entry in the mode the menu was opened for, so
        // existing fire settings are filled in.
        KeyEntry settings = m_host.CurrentProfile().ms.keys[nMode][nButton];
        if (!m_fireWindow(window(), settings)) return false;
        entry = EntryOfFire(settings);
        return true;
    }
    }
    // Reached only for a CommandNeeds value outside the cases listed.
    return false;
}

void CKeyMsDlg::OnFunctionChosen(int nButton, std::uint32_t nCommand) {
    // Ignores buttons beyond the sensor's count, and commands that arrive without a loaded
    // profile.
    if (nButton < 0 || nButton >= m_layout.nButtons || !IsProfileLoaded()) return;
    // The choice belongs to the key mode the menu was opened in, even when the mouse switches
    // its mode while a chooser (macro, key capture, fire) is open.
    const int nMode = m_nMode;
    KeyEntry entry;
    if (!CompleteEntry(nMode, nButton, nCommand, entry)) return;
    AssignFunction(nMode, nButton, entry);
}

EditResult CKeyMsDlg::AssignFunction(int nButton, const KeyEntry& entry) { return AssignFunction(m_nMode, nButton, entry); }

// The edit runs through the host, and AssignToButton may refuse it; a refusal shows its text and
// leaves the label and the device alone.
EditResult CKeyMsDlg::AssignFunction(int nMode, int nButton, const KeyEntry& entry) {
    const EditResult result = m_host.Edit(
        [&](Profile& profile) { return AssignToButton(profile, m_layout, nMode, nButton, entry); }, this);
    if (!result) {
        ShowMsg(window(), result.refusal);
        return result;
    }
    // The label is redrawn only if the page still shows that mode, and then from what the profile
    // now holds.
    if (nMode == m_nMode) SetLabelText(nButton, m_host.CurrentProfile().ms.keys[nMode][nButton]);
    // No apply is requested while one is already running for the mouse.
    if (m_host.ApplyNow() && !m_host.ApplyBusy(DeviceFamily::Mouse)) {
        m_host.RequestApply(DeviceFamily::Mouse, APPLY_KEYS);
    }
    return result;
}

void CKeyMsDlg::SelectKeyMode(int nMode) {
    // Modes beyond the layout's count are ignored. The radios tick before the profile edit, so the
    // click shows even without a profile.
    if (nMode < 0 || nMode >= m_layout.nModes) return;
    for (int k = 0; k < kMouseKeyModes; ++k) m_radios[std::size_t(k)]->SetTicked(k == nMode);
    m_nMode = nMode;
    // Without a loaded profile, only the page's mode changes.
    if (IsProfileLoaded()) m_host.Edit([nMode](Profile& profile) { return SetKeyMode(profile, nMode, gVar.pSensorCfg); }, this);
    FillLabels();
    m_host.ShowRateOfKeyMode();
    // The host logs a failure; the page keeps the new mode either way.
    m_host.SetMode(nMode);
}

void CKeyMsDlg::UpdateHighlight() {
    if (!m_pMarks) return;
    int nLit = -1;
    // The pointer's position over other programs is not known on every desktop; the labels'
    // hover state is, and it only counts while the main window is the active one.
    if (isVisible() && window()->isActiveWindow()) {
        for (int n = 0; n < m_layout.nButtons; ++n) {
            const CPngBtn* pLabel = m_labels[std::size_t(n)];
            if (pLabel->isVisible() && pLabel->IsHover()) {
                nLit = n;
                break;
            }
        }
    }
    // Highlight runs only on a change, so the marks are not ticked again on every poll; -1 puts
    // all of them out.
    if (nLit != m_pMarks->Highlighted()) m_pMarks->Highlight(nLit);
}

std::intptr_t CKeyMsDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_COMMAND: {
        const int nId = LoWord(wParam);
        // Any command closes an open skin menu first, so a click on another control dismisses it.
        CloseSkinmenu(GetSafeHwnd());
        if (nId >= kKeyMsLabelId && nId < kKeyMsLabelId + kMouseButtons) {
            // Label clicks open the menu only with a loaded profile.
            if (IsProfileLoaded()) OpenMenu(nId - kKeyMsLabelId);
            return 0;
        }
        if (nId >= kKeyMsRadioId && nId < kKeyMsRadioId + kMouseKeyModes) {
            SelectKeyMode(nId - kKeyMsRadioId);
            return 0;
        }
        break;
    }
    case WM_MENU_COMMAND:
        // wParam carries the chosen command and lParam the button passed to ShowSkinmenu.
        OnFunctionChosen(int(lParam), std::uint32_t(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kKeyMsHighlightTimer) {
            UpdateHighlight();
            return 0;
        }
        break;
    default:
        break;
    }
    return CSettingsPage::WindowProc(msg, wParam, lParam);
}

void CKeyMsDlg::OnPaint(QPainter& dc) {
    // Paints the background first, then each shown button's number picture 34 px left of and 1 px
    // above its label, then a caption right of each visible radio.
    if (!m_background.isNull()) dc.drawImage(QPoint(0, 0), m_background);
    for (int n = 0; n < m_layout.nButtons; ++n) {
        const QImage& number = m_numbers[std::size_t(n)];
        if (!number.isNull()) dc.drawImage(LabelRect(n).topLeft() + kNumberOffset, number);
    }
    dc.setFont(CSkin::Instance().Font());
    dc.setPen(CSkin::Color(CSkin::Instance().TextColor()));
    for (int k = 0; k < kMouseKeyModes; ++k) {
        const CPngBtn* pRadio = m_radios[std::size_t(k)];
        if (!pRadio->isVisible()) continue;
        const QRect rc = pRadio->geometry();
        const QRect caption(rc.right() + 1 + kCaptionGap, rc.top(), kCaptionWidth, rc.height());
        // Captions are numbered from 1; e.g. radio 0 shows KeyModeCaption(1).
        DrawTextFormatted(dc, KeyModeCaption(k + 1), caption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    // Draws a frame around the page only while gVar.FrameDebug is non-zero.
    if (gVar.FrameDebug != 0) {
        dc.setPen(CSkin::Color(kFrameDebugColour));
        dc.setBrush(Qt::NoBrush);
        dc.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

}  // namespace pexon
