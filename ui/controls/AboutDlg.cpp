/*
 * Shows the About window: a fixed 350 × 300 dialog painted entirely by OnPaint from skin colours,
 * the skin icon and text-table strings, with one close button. On WM_INITDIALOG it sizes itself,
 * loads the icon, creates the close button and moves itself to where PlaceFor says. WindowProc
 * then swallows Enter, Esc, Space and F1, closes on the button's WM_COMMAND, and lets a press
 * anywhere off the web text drag the window. PreTranslateMessage and WindowProc share
 * IsSwallowedKey, so those keys are stopped both before dispatch and at the window.
 */
#include "ui/controls/AboutDlg.h"

#include "app/TextTable.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace pexon {

namespace {

constexpr int kCloseBtnId = 1001;
// Rectangles are built from inclusive corners, so kTitleRect spans x 38..137 and y 6..25, which is
// 100 × 20 pixels.
const QRect kTitleRect(QPoint(38, 6), QPoint(138 - 1, 26 - 1));
const QRect kVersionRect(QPoint(80, 90), QPoint(260 - 1, 110 - 1));
// Each note line 10 pixels under the one before, 20 pixels high.
const QRect kNote1Rect = kVersionRect.translated(0, 30);
const QRect kNote2Rect = kNote1Rect.translated(0, 30);

// True only for a key message (press or release, with or without Alt) carrying one of the four
// keys; the message test comes first because other messages can carry a wParam equal to a key
// code.
bool IsSwallowedKey(std::uint32_t msg, std::uintptr_t wParam) {
    const bool bKeyMessage =
        msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_SYSKEYDOWN || msg == WM_SYSKEYUP;
    return bKeyMessage && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE ||
                           wParam == VK_F1);
}

}  // namespace

const QRect CAboutDlg::kWebRect(QPoint(80, 175), QPoint(260 - 1, 195 - 1));

CAboutDlg::CAboutDlg() {
    m_closeBtn.SetDlgCtrlID(kCloseBtnId);
    // Enter, Esc, Space and F1 are kept from the close button too.
    EnableKeyRouting();
}

CAboutDlg::~CAboutDlg() = default;

// Example: a parent frame at (100, 100) sized 800 × 600 has its centre at (500, 400); taking away
// half the window, (175, 150), gives (325, 250), which is kept when the screen holds the whole 350
// × 300 rectangle there.
QPoint CAboutDlg::PlaceFor(const QRect& parentFrame, const QRect& screen) {
    const QPoint half(kWidth / 2, kHeight / 2);
    const auto centreOf = [](const QRect& rc) {
        return rc.topLeft() + QPoint(rc.width() / 2, rc.height() / 2);
    };
    if (!parentFrame.isEmpty()) {
        const QPoint onParent = centreOf(parentFrame) - half;
        if (screen.contains(QRect(onParent, QSize(kWidth, kHeight)))) {
            return onParent;
        }
    }
    // An empty or too small screen rectangle, such as the empty one passed when there is no
    // primary screen, falls through to the fixed corner.
    if (!screen.isEmpty() && screen.width() >= kWidth && screen.height() >= kHeight) {
        return centreOf(screen) - half;
    }
    return {10, 10};
}

void CAboutDlg::OnInitDialog() {
    resize(kWidth, kHeight);
    m_icon = CSkin::Instance().Image(u"setting.png");
    m_closeBtn.Create({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png",
                       .rc = QRect(kWidth - 36, 10, 0, 0)});
    QRect parentFrame;
    // The owner may be a child widget, so the frame is that of its top-level window; without an
    // owner the frame stays empty and PlaceFor centres the window on the screen.
    if (const QWidget* pOwner = GetOwner()) {
        const QWidget* pWindow = pOwner->window();
        parentFrame = QRect(pWindow->mapToGlobal(QPoint(0, 0)), pWindow->size());
    }
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    move(PlaceFor(parentFrame, pScreen ? pScreen->availableGeometry() : QRect()));
}

bool CAboutDlg::PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // Enter, Esc and Space would close the window and F1 ask for help; none of them should.
    if (IsSwallowedKey(msg, wParam)) {
        return true;
    }
    return CVxDialog::PreTranslateMessage(msg, wParam, lParam);
}

std::intptr_t CAboutDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    if (IsSwallowedKey(msg, wParam)) {
        return 0;
    }
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 1;
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        // Only the close button's id ends the dialog; other commands go on to the base class.
        if (LoWord(wParam) == kCloseBtnId) {
            EndDialog(IDCANCEL);
            return 0;
        }
        break;
    case WM_MOUSEMOVE: {
        // The pointing hand shows only while the web text is non-empty and the pointer is inside
        // kWebRect; anywhere else the window's cursor comes back.
        const bool bOverWeb =
            !Text("tc_web").empty() && kWebRect.contains(ParamX(lParam), ParamY(lParam));
        if (bOverWeb) {
            setCursor(Qt::PointingHandCursor);
        } else {
            unsetCursor();
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (!Text("tc_web").empty() && kWebRect.contains(ParamX(lParam), ParamY(lParam))) {
            return 0;
        }
        // Passing the press on as one on the caption lets the window be dragged from any point
        // except the web text, where the press is taken and nothing more happens.
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return 0;
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

void CAboutDlg::OnPaint(QPainter& dc) {
    // The window's colour at the bottom, lighter towards the title bar, with a line under
    // the title: the window reads as a window, not a flat box.
    QLinearGradient fill(0, 0, 0, height());
    // There are colour stops at 0 and 0.35 only, and the gradient pads beyond its last stop, so
    // everything below 35 % of the height is the darker colour.
    fill.setColorAt(0.0, CSkin::Color(0x262626));
    fill.setColorAt(0.35, CSkin::Color(0x141414));
    dc.fillRect(rect(), fill);
    dc.setPen(CSkin::Color(0x303030));
    // The rule sits 6 pixels under the title rectangle, at y 31, and stops 10 pixels short of each
    // side.
    dc.drawLine(10, kTitleRect.bottom() + 6, width() - 11, kTitleRect.bottom() + 6);
    dc.setPen(CSkin::Color(0x505050));
    dc.setBrush(Qt::NoBrush);
    // Shrinking the rectangle by one pixel keeps the right and bottom edges of the border inside
    // the window.
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_icon.isNull()) {
        dc.drawImage(QPoint(10, 9), m_icon);
    }
    const CSkin& skin = CSkin::Instance();
    dc.setPen(CSkin::Color(skin.TextColor()));
    const std::uint32_t nFormat = DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    dc.setFont(skin.Font());
    DrawTextFormatted(dc, Text("tc_adv_str3"), kTitleRect, nFormat);
    // "Version 1.0.0" where the language has that text; the bare number otherwise.
    const std::u16string& version = Text("tc_version2").empty() ? Text("tc_version") : Text("tc_version2");
    DrawTextFormatted(dc, version, kVersionRect, nFormat);
    DrawTextFormatted(dc, Text("tc_adv_str9"), kNote1Rect, nFormat);
    DrawTextFormatted(dc, Text("tc_adv_str10"), kNote2Rect, nFormat);
    DrawTextFormatted(dc, Text("tc_web"), kWebRect, nFormat);
}

}  // namespace pexon
