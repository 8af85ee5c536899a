/*
 * Edits one key entry as a rapid-fire action: a key to repeat, a speed and a count, packed into
 * dwParam as key << 16 | speed << 8 | count. The constructor unpacks an entry that already is a
 * fire action. OnInitDialog, run from WM_INITDIALOG, loads the skin, fixes the window size and
 * then makes the controls. The key button's skin menu answers with WM_MENU_COMMAND. OK validates
 * both edits before ending with IDOK, after which GetEntry gives the packed entry. The free
 * functions keep the checks and key conversions usable without a window.
 */
#include "ui/pages/fire/FirekeyDlg.h"

#include "keys/KeyName.h"
#include "platform/PlainBox.h"
#include "ui/controls/NumberEdit.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/SkinMenu.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/main/MessageBoxes.h"
#include "ui/main/MsgDlg.h"

#include <QPainter>

#include <array>

namespace pexon {
namespace {

// The mouse codes the key menu offers, in menu order after the key capture item: command
// i (1..7) is code 0xF0 + i − 1.
struct MouseChoice {
    std::uint8_t nCode;
    const char* szText;
};
// Order matters: OnKeyButton numbers the menu items by position, and OnMenuCommand maps command n
// back to element n − 1.
constexpr std::array<MouseChoice, 7> kMouseChoices{{
    {kVkMouseLeft, "tc_click"},
    {kVkMouseRight, "tc_menu"},
    {kVkMouseMiddle, "tc_middle"},
    {kFireMouseForward, "tc_forward"},
    {kFireMouseBack, "tc_back"},
    {kFireTilt1, "tc_titlt1"},
    {kFireTilt2, "tc_titlt2"},
}};

// The key of one modifier held alone, by its bit: left and right Ctrl, Shift, Alt and Windows.
struct ModifierKey {
    std::uint8_t nBit;
    std::uint8_t nKey;
};
constexpr std::array<ModifierKey, 8> kModifierKeys{{
    {kModLCtrl, 0xA2},
    {kModLShift, 0xA0},
    {kModLAlt, 0xA4},
    {kModLWin, 0x5B},
    {kModRCtrl, 0xA3},
    {kModRShift, 0xA1},
    {kModRAlt, 0xA5},
    {kModRWin, 0x5C},
}};

// Speed and count each fill one byte of dwParam, hence the 255 ceiling. Speed may not go below 5;
// count may be 0.
constexpr std::uint32_t kMaxFireByte = 255;
constexpr std::uint32_t kMinFireSpeed = 5;
constexpr int kFireDigits = 3;
constexpr ColorRef kEditText = 0xC8C8C8;

// Layout, client pixels.
constexpr QPoint kLogoAt{35, 60};
constexpr QRect kExitRect{QPoint(489, 8), QPoint(515, 32)};
constexpr QRect kKeyButtonRect{QPoint(47, 90), QPoint(146, 116)};
constexpr QRect kSpeedRect{QPoint(290, 90), QPoint(359, 113)};
constexpr QRect kCountRect{QPoint(410, 90), QPoint(479, 113)};
constexpr int kOkFromRight = 122;
constexpr int kOkFromBottom = 42;

struct Label {
    const char* szText;
    QRect rc;
};
constexpr std::array<Label, 5> kLabels{{
    {"tc_fire", QRect(QPoint(12, 9), QPoint(111, 28))},
    {"tc_fire", QRect(QPoint(48, 60), QPoint(191, 89))},
    {"tc_fire2", QRect(QPoint(291, 60), QPoint(404, 89))},
    {"tc_fire1", QRect(QPoint(411, 60), QPoint(524, 89))},
    {"tc_fire3", QRect(QPoint(47, 125), QPoint(496, 144))},
}};

// A window of this size when the background is missing: the layout still fits.
constexpr QSize kSizeWithoutBackground{530, 190};

}  // namespace

// Checks speed, then count, then key, and returns the message of the first that fails. nullopt
// means all three pass, and a key of 0 is refused.
std::optional<std::u16string> CheckFireValues(std::u16string_view speed, std::u16string_view count,
                                              std::uint8_t key) {
    if (!ParseNumberText(speed, kFireDigits, kMinFireSpeed, kMaxFireByte)) {
        return u"The value of speed is invalid";
    }
    if (!ParseNumberText(count, kFireDigits, 0, kMaxFireByte)) {
        return u"The value of count is invalid";
    }
    if (key == 0) {
        return u"The value of key is invalid";
    }
    return std::nullopt;
}

std::optional<std::uint8_t> FireKeyOfCapture(std::uint32_t combination) {
    // The low byte holds modifier bits and the next byte the key. Example: 0x4100 has no modifiers
    // and gives 0x41. A single known modifier bit gives that modifier's own key whatever the key
    // byte holds. Two bits match no entry and give nullopt.
    const std::uint8_t nModifiers = std::uint8_t(combination & 0xFF);
    const std::uint8_t nKey = std::uint8_t((combination >> 8) & 0xFF);
    if (nModifiers == 0) {
        if (nKey == 0) {
            return std::nullopt;  // nothing was captured
        }
        return nKey;
    }
    for (const ModifierKey& m : kModifierKeys) {
        if (nModifiers == m.nBit) {
            return m.nKey;
        }
    }
    return std::nullopt;  // several modifiers: no single key to repeat
}

// A mouse code shows the same text as its menu item; any other code is named by KeyName.
std::u16string FireKeyText(std::uint8_t key, const KeyTexts& texts) {
    for (const MouseChoice& c : kMouseChoices) {
        if (c.nCode == key) {
            return texts.Text(c.szText);
        }
    }
    return KeyName(key, texts);
}

CFirekeyDlg::CFirekeyDlg(const KeyEntry& entry, const KeyTexts& texts)
    : m_entry(entry), m_texts(texts), m_editFont(QString::fromLatin1(kFallbackFontFace)) {
    m_editFont.setPixelSize(16);
    m_editFont.setWeight(QFont::DemiBold);
    // Any other entry leaves key, speed and count at their member defaults.
    if (KindOf(entry.funid) == kKindSpecial && ValueOf(entry.funid) == kSpecialFire) {
        m_count = std::uint8_t(entry.dwParam & 0xFF);
        m_speed = std::uint8_t((entry.dwParam >> 8) & 0xFF);
        m_key = std::uint8_t((entry.dwParam >> 16) & 0xFF);
    }
}

CFirekeyDlg::~CFirekeyDlg() = default;

KeyEntry CFirekeyDlg::GetEntry() const {
    KeyEntry entry = m_entry;
    entry.funid = MakeFunid(kKindSpecial, kSpecialFire);
    // Example: key 0x41, speed 20 and count 10 give 0x41140A. funid becomes the fire action
    // whatever the entry held.
    entry.dwParam = (std::uint32_t(m_key) << 16) | (std::uint32_t(m_speed) << 8) | m_count;
    return entry;
}

CPngBtn* CFirekeyDlg::GetButton(int nId) const {
    switch (nId) {
    case kFireExitId:
        return m_pExit;
    case kFireOkId:
        return m_pOk;
    case kFireKeyButtonId:
        return m_pKeyBtn;
    default:
        return nullptr;
    }
}

bool CFirekeyDlg::OnInitDialog() {
    m_font = CSkin::Instance().Font();
    m_background = CSkin::Instance().Image(u"msg_nr.png");
    // Without msg_nr.png the user is told, and the window takes a fallback size that the constant
    // layout still fits.
    if (m_background.isNull()) {
        PlainBox(u"", u"msg_nr.png missed");
        setFixedSize(kSizeWithoutBackground);
    } else {
        setFixedSize(m_background.size());
    }
    m_logo = CSkin::Instance().Image(u"firekeylogo.png");
    SetWindowText(kTopWindowTitle);
    CSkin::CentreOnOwner(*this, GetOwner());
    // Must come after setFixedSize, because the OK button is placed from width() and height().
    // With the 530 × 190 fallback it lands at (408, 148), 30 × 27.
    CreateControls();
    return true;
}

void CFirekeyDlg::CreateControls() {
    if (m_pExit) {
        return;  // made by an earlier run of this window
    }
    // Buttons get the parent background, or null when that image failed to load.
    const QImage* pBkg = m_background.isNull() ? nullptr : &m_background;
    m_pExit = new CPngBtn(this);
    m_pExit->Create({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png",
                     .nId = kFireExitId, .rc = kExitRect, .pParentBkg = pBkg});
    m_pOk = new CPngBtn(this);
    m_pOk->Create({.normal = u"button3_nr.png", .over = u"button3_ov.png", .down = u"button3_nr.png",
                   .nId = kFireOkId, .text = m_texts.Text("tc_ok"),
                   .rc = QRect(width() - kOkFromRight, height() - kOkFromBottom, 30, 27),
                   .pParentBkg = pBkg});
    m_pKeyBtn = new CPngBtn(this);
    m_pKeyBtn->Create({.normal = u"combo_nr.png", .over = u"combo_ov.png", .down = u"combo_nr.png",
                       .nId = kFireKeyButtonId, .text = FireKeyText(m_key, m_texts),
                       .rc = kKeyButtonRect, .pParentBkg = pBkg});
    m_pSpeed = CreateEdit(kFireSpeedEditId, kSpeedRect, m_speed);
    m_pCount = CreateEdit(kFireCountEditId, kCountRect, m_count);
}

CNumberEdit* CFirekeyDlg::CreateEdit(int nId, const QRect& rc, std::uint8_t nValue) {
    auto* pEdit = new CNumberEdit(kFireDigits, this);
    pEdit->setObjectName(QString::number(nId));
    pEdit->setGeometry(rc);
    pEdit->setFont(m_editFont);
    pEdit->setFrame(false);
    pEdit->setStyleSheet(QStringLiteral("QLineEdit { background: black; color: %1; border: 1px solid %1; "
                                        "padding: 0 3px; }")
                             .arg(CSkin::Color(kEditText).name()));
    pEdit->SetValue(nValue);
    pEdit->show();
    return pEdit;
}

std::intptr_t CFirekeyDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 1;
    case WM_COMMAND:
        // The control id is the low word of wParam; ids other than Exit, OK and the key button are
        // ignored.
        OnCommand(LoWord(wParam));
        return 0;
    case WM_MENU_COMMAND:
        OnMenuCommand(int(wParam));
        return 0;
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

void CFirekeyDlg::OnCommand(int nId) {
    switch (nId) {
    case kFireExitId:
        EndDialog(IDCANCEL);
        break;
    case kFireOkId:
        OnOk();
        break;
    case kFireKeyButtonId:
        OnKeyButton();
        break;
    default:
        break;
    }
}

void CFirekeyDlg::OnKeyButton() {
    std::vector<MenuItem> items;
    // Key capture comes first under its own id; the mouse choices follow as commands 1..7.
    items.push_back({kMenuTopLevel, std::uint32_t(kFireMenuCapture), m_texts.Text("tc_stroke")});
    for (std::size_t i = 0; i < kMouseChoices.size(); ++i) {
        items.push_back({kMenuTopLevel, std::uint32_t(i + 1), m_texts.Text(kMouseChoices[i].szText)});
    }
    const TextColors colors = CSkin::Instance().MenuText();
    // The menu opens at the key button's bottom-left corner, in screen coordinates, and is as wide
    // as the button.
    const QPoint at = m_pKeyBtn->mapToGlobal(QPoint(0, m_pKeyBtn->height()));
    ShowSkinmenu(GetSafeHwnd(), 0, m_pKeyBtn->width(), at, colors.normal, colors.over, colors.down, 0, items);
}

void CFirekeyDlg::OnMenuCommand(int nCommand) {
    // Commands 1..7 pick a mouse code directly. Only kFireMenuCapture opens the capture dialog,
    // and any other command is dropped.
    if (nCommand >= 1 && nCommand <= int(kMouseChoices.size())) {
        SetKey(kMouseChoices[std::size_t(nCommand - 1)].nCode);
        return;
    }
    if (nCommand != kFireMenuCapture) {
        return;
    }
    CMsgDlg capture;
    capture.SetMode(kMsgModeKey);
    capture.SetMessage(m_texts.Text("tc_msg10"));
    // A cancelled capture, or a combination that FireKeyOfCapture cannot turn into one key, leaves
    // the key unchanged.
    if (capture.DoModal(this) != IDOK) {
        return;
    }
    if (const std::optional<std::uint8_t> key = FireKeyOfCapture(capture.GetCombination())) {
        SetKey(*key);
    }
}

void CFirekeyDlg::SetKey(std::uint8_t key) {
    // The key is stored at once, while speed and count are stored only by OnOk. m_pKeyBtn is null
    // until the controls exist.
    m_key = key;
    if (m_pKeyBtn) {
        m_pKeyBtn->SetText(FireKeyText(key, m_texts));
    }
}

void CFirekeyDlg::OnOk() {
    const std::u16string speed = m_pSpeed->text().toStdU16String();
    const std::u16string count = m_pCount->text().toStdU16String();
    if (const std::optional<std::u16string> message = CheckFireValues(speed, count, m_key)) {
        ShowMsg(this, *message);
        return;
    }
    // Parsed again with the limits CheckFireValues has just accepted, so both optionals hold
    // values.
    m_speed = std::uint8_t(*ParseNumberText(speed, kFireDigits, kMinFireSpeed, kMaxFireByte));
    m_count = std::uint8_t(*ParseNumberText(count, kFireDigits, 0, kMaxFireByte));
    EndDialog(IDOK);
}

void CFirekeyDlg::OnPaint(QPainter& dc) {
    const QRect client = rect();
    // The background is scaled to the client rectangle; without it the window is filled black.
    if (m_background.isNull()) {
        dc.fillRect(client, Qt::black);
    } else {
        dc.drawImage(client, m_background);
    }
    if (!m_logo.isNull()) {
        dc.drawImage(kLogoAt, m_logo);
    }
    dc.setFont(m_font);
    dc.setPen(CSkin::Color(CSkin::Instance().TextColor()));
    for (const Label& label : kLabels) {
        DrawTextFormatted(dc, m_texts.Text(label.szText), label.rc,
                          DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
}

}  // namespace pexon
