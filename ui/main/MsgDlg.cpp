/*
 * Implements the skinned message dialog: OnInitDialog loads the skin, places the window relative
 * to its owner and makes the buttons and, in text, number and key modes, the edit box. Keys are
 * filtered in PreTranslateMessage before the edit box sees them, button clicks arrive as
 * WM_COMMAND, and OnFirstButton or OnCancel store the result fields and end the dialog. In key
 * mode every key event goes to m_capture, whose combination is shown by name in the read-only edit
 * box. The mode and input limit must be set before DoModal, since the controls are made from them
 * when the window opens.
 */
#include "ui/main/MsgDlg.h"

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "keys/KeyCombo.h"
#include "ui/controls/PngBtn.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/KeyMapping.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"
#include "ui/main/LanguageKeyTexts.h"
#include "ui/main/MsgDlgLayout.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>

#include <algorithm>
#include <limits>
#include <optional>

namespace pexon {
namespace {

// The edit text read as a decimal number the way the number box has always read it: leading
// blanks, an optional sign, then digits up to the first other character; no digits give 0.
// A number beyond the 32-bit range stops at its limit instead of wrapping round.
std::int32_t ReadDecimal(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool bNegative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        bNegative = text[i] == u'-';
        ++i;
    }
    // 2^31 is the magnitude of the smallest int32, so a negative number can reach it exactly.
    constexpr std::int64_t kLimit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t nValue = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Capping on each digit keeps nValue from overflowing int64: "99999999999" stops at
        // 2147483648, and the function then returns 2147483647.
        nValue = std::min(nValue * 10 + (text[i] - u'0'), kLimit);
    }
    if (bNegative) {
        // Example: "-2147483648" gives exactly the int32 minimum, and anything larger in magnitude
        // also ends there.
        return std::int32_t(-nValue);
    }
    return std::int32_t(std::min<std::int64_t>(nValue, kLimit - 1));
}

bool IsKeyMessage(std::uint32_t msg) {
    return msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
}

std::optional<QRect> ScreenRectOf(const QWidget* pWidget) {
    if (!pWidget) {
        return std::nullopt;
    }
    // The widget's own area in screen coordinates, or nothing without an owner, for MsgDlgOrigin
    // to place the window against.
    return QRect(pWidget->mapToGlobal(QPoint(0, 0)), pWidget->size());
}

QSize ScreenSize() {
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    // An empty size when there is no primary screen.
    return pScreen ? pScreen->geometry().size() : QSize();
}

}  // namespace

CMsgDlg::CMsgDlg() : m_font(CSkin::Instance().Font(16, QFont::DemiBold)) {
    // The key-capture modes take keys from the edit box before it sees them.
    EnableKeyRouting();
}

CMsgDlg::~CMsgDlg() = default;

CPngBtn* CMsgDlg::GetButton(int nId) const {
    switch (nId) {
    case kMsgFirstButtonId:
        return m_pFirst;
    case kMsgSecondButtonId:
        return m_pSecond;
    case kMsgExitButtonId:
        return m_pExit;
    default:
        return nullptr;
    }
}

bool CMsgDlg::HasEditBox() const {
    return m_nMode == kMsgModeText || m_nMode == kMsgModeNumber || m_nMode == kMsgModeKey;
}

bool CMsgDlg::OnInitDialog() {
    m_background = CSkin::Instance().Image(u"msg_nr.png");
    if (m_background.isNull()) {
        // Without its skin the window cannot be drawn: it closes as if cancelled.
        return false;
    }
    m_icon = CSkin::Instance().Image(u"msgico.png");
    SetWindowText(kTopWindowTitle);
    PlaceWindow();
    CreateButtons();
    if (HasEditBox()) {
        CreateEditBox();
    }
    return true;
}

void CMsgDlg::PlaceWindow() {
    const QSize size = m_background.size();
    // The window takes the background image's size, so the skin decides its dimensions.
    setFixedSize(size);
    const QWidget* pOwner = GetOwner();
    move(MsgDlgOrigin(ScreenRectOf(pOwner), ScreenSize(), size));
}

void CMsgDlg::CreateButtons() {
    if (m_pExit) {
        return;  // made by an earlier run of this window
    }
    const QSize client = size();
    m_pExit = new CPngBtn(this);
    m_pExit->Create({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png",
                     .nId = kMsgExitButtonId, .rc = MsgExitButtonRect(client),
                     .pParentBkg = &m_background});

    // The answer buttons keep their normal image while pressed.
    const auto answerButton = [this](int nId, std::u16string text, QPoint at) {
        auto* pButton = new CPngBtn(this);
        pButton->Create({.normal = u"button3_nr.png", .over = u"button3_ov.png",
                         .down = u"button3_nr.png", .nId = nId, .text = std::move(text),
                         .rc = QRect(at, QSize()), .pParentBkg = &m_background});
        return pButton;
    };
    m_pSecond = answerButton(kMsgSecondButtonId, Text("tc_cancel"), MsgSecondButtonPos(client));
    // The OK button's position depends on whether the Cancel button shows.
    m_pFirst = answerButton(kMsgFirstButtonId, Text("tc_ok"), MsgFirstButtonPos(client, IsOneButton()));

    if (IsOneButton()) {
        // Message mode makes the Cancel button too but keeps it hidden.
        m_pSecond->hide();
    }
}

void CMsgDlg::CreateEditBox() {
    if (m_pEdit) {
        return;
    }
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName(QString::number(kMsgEditId));
    m_pEdit->setGeometry(MsgEditRect(m_background.size()));
    CSkin::Instance().StyleField(*m_pEdit);
    m_pEdit->setFont(m_font);
    m_pEdit->setAlignment(Qt::AlignCenter);
    switch (m_nMode) {
    case kMsgModeText:
        // Uses the limit set by SetInputLimit, so that call must come before DoModal.
        m_pEdit->setMaxLength(m_nInputLimit);
        break;
    case kMsgModeNumber:
        // Digits only: no sign can be typed, though ReadDecimal would accept one.
        m_pEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_pEdit));
        break;
    case kMsgModeKey:
        // Read-only: only OnCapturedKey writes the key combination's name here.
        m_pEdit->setReadOnly(true);
        break;
    default:
        break;
    }
    m_pEdit->setFocus();
}

std::intptr_t CMsgDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        if (!OnInitDialog()) {
            EndDialog(IDCANCEL);
        }
        // Reports the message handled even when initialisation failed and the dialog was ended.
        return 1;
    case WM_COMMAND:
        OnCommand(LoWord(wParam));
        return 0;
    case WM_CAPTURED_KEY:
        // From outside the window: wParam the key, lParam 0 for a press, 128 for a release.
        if (m_nMode == kMsgModeKey && (lParam == 0 || lParam == 128)) {
            OnCapturedKey(std::uint32_t(wParam), lParam == 128);
        }
        return 0;
    case WM_HELP:
        // Help requests are swallowed.
        return 0;
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

bool CMsgDlg::PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // Non-key messages, and any that arrive before the window exists, go to the base filter.
    if (!IsKeyMessage(msg) || !GetSafeHwnd()) {
        return CVxDialog::PreTranslateMessage(msg, wParam, lParam);
    }
    if (m_nMode == kMsgModeKey) {
        // Every key is part of the combination, Enter and Escape included.
        OnCapturedKey(CapturedKeyCode(wParam, lParam), msg == WM_KEYUP || msg == WM_SYSKEYUP);
        // Returning true consumes the key, so the edit box never receives it.
        return true;
    }
    switch (wParam) {
    case VK_RETURN:
        // Only the press confirms, and the release is swallowed as well.
        if (msg == WM_KEYDOWN) {
            OnFirstButton();
        }
        return true;
    case VK_SPACE:
        // Space would press a button; in the text box it is part of the name being typed.
        return !(m_nMode == kMsgModeText && m_pEdit && focusWidget() == m_pEdit);
    case VK_ESCAPE:
    case VK_F1:
        // The window closes only through its buttons.
        return true;
    default:
        // Other keys pass on to the focused control.
        return false;
    }
}

void CMsgDlg::OnCommand(int nId) {
    switch (nId) {
    case kMsgFirstButtonId:
        OnFirstButton();
        break;
    case kMsgSecondButtonId:
    case kMsgExitButtonId:
        OnCancel();
        break;
    default:
        break;
    }
}

void CMsgDlg::OnFirstButton() {
    const std::u16string text = m_pEdit ? m_pEdit->text().toStdU16String() : std::u16string();
    if (m_nMode == kMsgModeNumber) {
        // The digits the validator allowed are turned into a number here, capped at the int32
        // maximum.
        m_nNumber = ReadDecimal(text);
    } else if (m_nMode == kMsgModeText) {
        // Text longer than the limit is cut to it, so m_input never exceeds kMsgInputMaxChars.
        m_input = text.substr(0, std::size_t(m_nInputLimit));
        if (m_input.empty()) {
            EndDialog(IDCANCEL);  // no name is no answer
            return;
        }
    }
    EndDialog(IDOK);
}

void CMsgDlg::OnCancel() {
    m_nNumber = 0;
    EndDialog(IDCANCEL);
}

void CMsgDlg::OnCapturedKey(std::uint32_t nKey, bool bRelease) {
    // The edit box is rewritten only when m_capture.OnKeyEvent returns true, with the combination
    // named in the user's language.
    if (!m_capture.OnKeyEvent(nKey, bRelease) || !m_pEdit) {
        return;
    }
    const std::u16string name =
        ComboName(m_capture.Modifiers(), m_capture.Key1(), m_capture.Key2(), CLanguageKeyTexts());
    m_pEdit->setText(QString::fromStdU16String(name));
}

void CMsgDlg::OnPaint(QPainter& dc) {
    dc.drawImage(rect(), m_background);
    // The icon shows only in message mode, the one-button layout.
    if (IsOneButton() && !m_icon.isNull()) {
        dc.drawImage(MsgIconPos(), m_icon);
    }
    dc.setFont(m_font);
    dc.setPen(CSkin::Color(CSkin::Instance().TextColor()));
    DrawTextFormatted(dc, m_caption, MsgCaptionRect(),
                      DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
    if (!m_message.empty()) {
        // The message wraps over lines, in a rectangle that depends on whether one button or two
        // show.
        DrawTextFormatted(dc, m_message, MsgTextRect(IsOneButton()),
                          DT_WORDBREAK | DT_VCENTER | DT_END_ELLIPSIS | DT_NOCLIP);
    }
}

}  // namespace pexon
