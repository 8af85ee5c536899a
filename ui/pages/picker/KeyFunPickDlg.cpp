/*
 * Runs the modal picker that sets one key's function. WindowProc builds the windows on
 * WM_INITDIALOG and turns a category button's command into SelectCategory, which shows only that
 * category's panel. While the key-stroke category is chosen, PreTranslateMessage sends every key
 * message to the capture. OnOK asks ChosenEntry for the current category's entry and stores it in
 * m_result only when it is valid; otherwise a message is shown and the picker stays open.
 */
#include "ui/pages/picker/KeyFunPickDlg.h"

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "keys/FunctionName.h"
#include "keys/KeyCombo.h"
#include "ui/controls/ComboBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TreeCtrlEx.h"
#include "ui/framework/KeyMapping.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/MessageBoxes.h"
#include "ui/pages/PageHost.h"
#include "ui/pages/picker/MacroFolderTree.h"
#include "ui/pages/picker/PickerWindow.h"

#include <QPainter>
#include <QPen>

namespace pexon {
namespace {

// Rectangles are given by their left, top, right and bottom edges; right and bottom lie
// just outside.
constexpr QRect Ltrb(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }

constexpr ColorRef kTextColour = 0xC8C8C8;
constexpr QRgb kDashColour = 0xFF2B2B2B;
constexpr QRect kTitleRect = Ltrb(20, 15, 250, 35);
// The capture box and the media selector share the top-left corner (245, 144) and are never shown
// together. OnPaint places each category's label above this corner.
constexpr QRect kCaptureRect = Ltrb(245, 144, 468, 169);
constexpr QRect kTreeRect = Ltrb(228, 75, 457, 260);
constexpr QRect kMediaRect = Ltrb(245, 144, 383, 159);
// What a category switch repaints: everything right of the dashed line.
constexpr QRect kRightArea = Ltrb(186, 44, 530, 294);
// Category i + 1 is the button at kCategoryTops[i] with the text kCategoryTexts[i]; m_categories
// keeps the same order.
constexpr std::array<int, 4> kCategoryTops = {75, 130, 185, 240};
constexpr std::array<const char*, 4> kCategoryTexts = {"tc_stroke", "tc_mac_def", "tc_media", "tc_kb4"};

bool IsKeyMessage(std::uint32_t msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

KeyEntry EntryWithCode(FunctionCode funid) {
    KeyEntry entry{};
    entry.funid = funid;
    return entry;
}

}  // namespace

CKeyFunPickDlg::CKeyFunPickDlg(CPageHost& host, int nKeyIndex, const KeyEntry& current)
    : m_host(host), m_nKeyIndex(nKeyIndex), m_result(current) {}

CKeyFunPickDlg::~CKeyFunPickDlg() = default;

// Category n is stored at index n - 1. Numbers outside 1..4, kCategoryNone included, give null, as
// does any category before OnInitDialog has made the buttons.
CPngBtn* CKeyFunPickDlg::CategoryButton(int nCategory) const {
    if (nCategory < kCategoryStroke || nCategory > kCategoryDefault) return nullptr;
    return m_categories[std::size_t(nCategory - 1)];
}

// Every button paints over the address of m_background, so a background reloaded on a later open
// is seen by buttons that already exist.
CPngBtn* CKeyFunPickDlg::AddButton(const BtnDesc& desc) {
    auto* pButton = new CPngBtn(this);
    BtnDesc placed = desc;
    placed.pParentBkg = &m_background;
    pButton->Create(placed);
    return pButton;
}

bool CKeyFunPickDlg::OnInitDialog() {
    m_background = OpenOnPickerBackground(*this);
    if (m_background.isNull()) return false;
    m_title = Text("tc_kb3") + FunctionName(m_result, m_host.Names());
    // m_title is rebuilt on each open from the current m_result, while the child windows are made
    // on the first open only; a set m_pCapture marks that.
    if (m_pCapture) return true;  // opened again: the windows are there

    const int w = m_background.width();
    const int h = m_background.height();
    AddButton({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png", .nId = IDC_KEYFUN_EXIT,
               .rc = Ltrb(w - 36, 10, w - 16, 25)});
    AddButton({.normal = u"button3_nr.png", .over = u"button3_ov.png", .down = u"button3_nr.png",
               .nId = int(IDOK), .text = Text("tc_ok"), .rc = Ltrb(w - 224, h - 42, w - 132, h - 15)});
    AddButton({.normal = u"button3_nr.png", .over = u"button3_ov.png", .down = u"button3_nr.png",
               .nId = int(IDCANCEL), .text = Text("tc_cancel"), .rc = Ltrb(w - 122, h - 42, w - 92, h - 15)});
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        m_categories[i] = AddButton({.normal = u"btn_nr.png", .over = u"btn_ov.png", .down = u"btn_ov.png",
                                     .kind = BtnKind::Check, .nId = IDC_KEYFUN_CATEGORY1 + int(i),
                                     .text = Text(kCategoryTexts[i]), .rc = Ltrb(30, kCategoryTops[i], 130, kCategoryTops[i] + 24)});
    }

    m_pCapture = AddButton({.normal = u"button_nr.png", .over = u"button_nr.png", .down = u"button_nr.png",
                            .nId = IDC_KEYFUN_CAPTURE, .rc = kCaptureRect});

    m_pTree = new CTreeCtrlEx(this);
    m_pTree->Create(kTreeRect, IDC_PICK_MACRO_TREE);
    m_pTree->SetParentBackground(m_background);

    m_pMedia = new CComboBtn(this);
    m_pMedia->Create({.normal = u"combo_nr.png", .over = u"combo_ov.png", .down = u"combo_nr.png",
                      .nId = IDC_KEYFUN_MEDIA, .rc = kMediaRect, .pParentBkg = &m_background});
    // Items are added in kMediaChoices order with each function code as their value, which
    // OnMediaChosen reads back.
    for (const MediaChoice& choice : kMediaChoices) m_pMedia->AddItem(0, Text(choice.szText), choice.funid);

    // Keys bound for the buttons reach the picker first: in the key-stroke category every
    // key is part of the combination.
    EnableKeyRouting();
    m_pCapture->hide();
    m_pTree->hide();
    m_pMedia->hide();
    return true;
}

// Clears every tick and hides every panel before showing the chosen one, so at most one panel and
// one ticked button remain. nCategory must be 1..4, since CategoryButton gives null otherwise and
// its result is used directly.
void CKeyFunPickDlg::SelectCategory(int nCategory) {
    for (CPngBtn* pButton : m_categories) pButton->SetTicked(false);
    m_pCapture->hide();
    m_pTree->hide();
    m_pMedia->hide();

    CategoryButton(nCategory)->SetTicked(true);
    switch (nCategory) {
    case kCategoryStroke:
        m_pCapture->show();
        break;
    case kCategoryMacro:
        // The macro tree is filled on its first showing. A tree left with no items is filled again
        // on each later switch to this category.
        if (m_pTree->GetCount() == 0) FillMacroFolderTree(*m_pTree, m_host.Macros());
        m_pTree->show();
        break;
    case kCategoryMedia:
        m_pMedia->show();
        break;
    default:
        break;  // the default function has no panel
    }
    m_nCategory = nCategory;
    update(kRightArea);
}

void CKeyFunPickDlg::OnCapturedKey(std::uint32_t nKey, bool bRelease) {
    if (!m_capture.OnKeyEvent(nKey, bRelease)) return;
    m_pCapture->SetText(ComboNameShort(m_capture.Modifiers(), m_capture.Key1(), m_capture.Key2(), m_host.Names()));
}

void CKeyFunPickDlg::OnMediaChosen() {
    // A negative index means no item is selected, and m_nMediaCode then keeps its earlier value.
    const std::uint32_t nCode = m_pMedia->GetSelectedValue();
    if (m_pMedia->GetSelectedIndex() < 0) return;
    m_nMediaCode = nCode;
    m_pMedia->SetText(FunctionName(EntryWithCode(nCode), m_host.Names()));
}

std::optional<KeyEntry> CKeyFunPickDlg::ChosenEntry() const {
    switch (m_nCategory) {
    case kCategoryStroke: {
        if (m_capture.Combination() == 0) return std::nullopt;
        // A key stroke is stored as the key kind with code 0, with the modifiers and keys in their
        // own fields; a macro likewise keeps its id in dwMacroId.
        KeyEntry entry = EntryWithCode(MakeFunid(kKindKey, 0));
        entry.bModifier = m_capture.Modifiers();
        entry.key1 = m_capture.Key1();
        entry.key2 = m_capture.Key2();
        return entry;
    }
    case kCategoryMacro: {
        const std::optional<std::uint32_t> id = SelectedMacroId(*m_pTree);
        if (!id) return std::nullopt;
        KeyEntry entry = EntryWithCode(MakeFunid(kKindMacro, 0));
        entry.dwMacroId = *id;
        return entry;
    }
    case kCategoryMedia:
        if (m_nMediaCode == 0) return std::nullopt;
        return EntryWithCode(m_nMediaCode);
    case kCategoryDefault:
        // A key index outside the keyboard's table has no default to go back to.
        if (m_nKeyIndex < 0 || m_nKeyIndex >= kKeyboardKeys) return std::nullopt;
        // The entry comes from gVar's keyboard table, not from the entry the picker was opened
        // with.
        return gVar.kb.keys[m_nKeyIndex];
    default:
        return m_result;  // nothing chosen: the entry as it was
    }
}

// m_result changes only on a valid OK, so Cancel leaves the entry that was given to the
// constructor.
void CKeyFunPickDlg::OnOK() {
    const std::optional<KeyEntry> entry = ChosenEntry();
    if (!entry) {
        ShowMsg(this, Text("tc_kb6"));
        return;
    }
    m_result = *entry;
    EndDialog(IDOK);
}

bool CKeyFunPickDlg::PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // GetSafeHwnd keeps key messages out of the capture until the window exists. Returning true
    // stops the base class from acting on a captured key.
    if (IsKeyMessage(msg) && m_nCategory == kCategoryStroke && GetSafeHwnd()) {
        // Every key is part of the combination, Enter, Escape, Space and F1 included.
        OnCapturedKey(CapturedKeyCode(wParam, lParam), msg == WM_KEYUP || msg == WM_SYSKEYUP);
        return true;
    }
    return CVxDialog::PreTranslateMessage(msg, wParam, lParam);
}

std::intptr_t CKeyFunPickDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // Without its background there is nothing to show: the picker gives up at once.
        if (!OnInitDialog()) EndDialog(IDCANCEL);
        return 1;
    case WM_COMMAND: {
        const int nId = LoWord(wParam);
        // Ids 1101 to 1104 map to categories 1 to 4: 1103 - 1101 + 1 gives 3, the media category.
        if (nId >= IDC_KEYFUN_CATEGORY1 && nId < IDC_KEYFUN_CATEGORY1 + 4) {
            SelectCategory(nId - IDC_KEYFUN_CATEGORY1 + 1);
            return 0;
        }
        switch (nId) {
        case IDOK:
            OnOK();
            return 0;
        case IDCANCEL:
        case IDC_KEYFUN_EXIT:
            EndDialog(IDCANCEL);
            return 0;
        case IDC_KEYFUN_MEDIA:
            OnMediaChosen();
            return 0;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

// The default category and kCategoryNone have no panel and give an empty rectangle, which OnPaint
// uses to skip the labels.
QRect CKeyFunPickDlg::PanelRect() const {
    switch (m_nCategory) {
    case kCategoryStroke: return kCaptureRect;
    case kCategoryMacro: return kTreeRect;
    case kCategoryMedia: return kMediaRect;
    default: return {};
    }
}

void CKeyFunPickDlg::OnPaint(QPainter& dc) {
    dc.drawImage(0, 0, m_background);

    QPen dash{QColor::fromRgba(kDashColour)};
    dash.setWidth(1);
    dash.setDashPattern({7, 5});
    dc.setPen(dash);
    dc.drawLine(170, 50, 170, 280);

    dc.setPen(CSkin::Color(kTextColour));
    dc.setFont(CSkin::Instance().Font());
    // A text longer than its place ends with an ellipsis rather than a cut letter.
    const auto draw = [&dc](const QRect& rc, std::u16string_view text) {
        const QString shown = dc.fontMetrics().elidedText(QString::fromStdU16String(std::u16string(text)),
                                                          Qt::ElideRight, rc.width());
        dc.drawText(rc, Qt::AlignLeft | Qt::AlignVCenter, shown);
    };
    draw(kTitleRect, m_title);

    const QRect panel = PanelRect();
    if (panel.isEmpty()) return;
    // Labels start 5 pixels in from the panel and end 220 pixels from its left edge. For the
    // capture box at (245, 144), the label fills x 250 to 465 and y 119 to 139.
    const int left = panel.left() + 5;
    const int right = panel.left() + 220;
    switch (m_nCategory) {
    case kCategoryStroke:
        draw(Ltrb(left, panel.top() - 25, right, panel.top() - 5), Text("tc_msg2"));
        break;
    case kCategoryMacro:
        draw(Ltrb(left, panel.top() - 20, right, panel.top() - 2), Text("tc_macro_list"));
        // When the tree has no items, a note is drawn 4 to 28 pixels below the tree's bottom edge.
        if (m_pTree->GetCount() == 0) {
            draw(Ltrb(panel.left(), panel.top() + panel.height() + 4, panel.left() + 300, panel.top() + panel.height() + 28),
                 Text("tc_msg9"));
        }
        break;
    case kCategoryMedia:
        draw(Ltrb(left, panel.top() - 25, right, panel.top() - 5), Text("tc_media"));
        break;
    default:
        break;
    }
}

}  // namespace pexon
