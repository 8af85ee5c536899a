#include "ui/controls/ProgressDlg.h"

#include "platform/PlainBox.h"
#include "ui/controls/SkinImage.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace pexon {

namespace {
constexpr int kCloseBtnId = 1001;
}  // namespace

CProgressDlg::CProgressDlg() {
    m_font.setFamily(QStringLiteral("MS Shell Dlg"));
    m_font.setPixelSize(14);
    m_font.setWeight(QFont::Light);
    m_closeBtn.SetDlgCtrlID(kCloseBtnId);
}

CProgressDlg::~CProgressDlg() = default;

void CProgressDlg::SetImages(std::u16string_view background, std::u16string_view fill) {
    m_backgroundName.assign(background);
    m_fillName.assign(fill);
}

void CProgressDlg::SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = nMax;
}

void CProgressDlg::SetText(std::u16string_view text, const QRect& rc) {
    m_text.assign(text);
    m_textRect = rc;
    update();
}

void CProgressDlg::ConfigureForApply(std::u16string_view text) {
    SetImages(u"progress_nr.png", u"progress_ov.png");
    SetFillSpan(QRect(QPoint(45, 101), QPoint(486 - 1, 123 - 1)));
    SetText(text, QRect(QPoint(15, 12), QPoint(455 - 1, 32 - 1)));
    SetRange(0, 100);
}

int CProgressDlg::FillEnd() const {
    const int nLeft = m_fillSpan.left();
    const int nRight = m_fillSpan.left() + m_fillSpan.width();
    if (m_nMax <= m_nMin) {
        return nLeft;
    }
    return (m_nPos - m_nMin) * (nRight - nLeft) / (m_nMax - m_nMin) + nLeft;
}

void CProgressDlg::OnInitDialog() {
    SetWindowText(kProgressDlgTitle);
    m_background = LoadSkinImage(m_backgroundName);
    m_fill = LoadSkinImage(m_fillName);
    if (m_background.width() == 0 || m_fill.width() == 0) {
        // The apply goes on; it just has nothing to show its progress on.
        PlainBox(u"Error", u"ProgressDlg skin loss");
        PostMessage(WM_CLOSE);
        return;
    }
    m_closeBtn.Create(u"exit_nr.png", u"exit_ov.png", u"exit_ov.png", false, false, u"",
                      QPoint(489, 8), &m_background);
    resize(m_background.size());
    PlaceOverParent();
    SetTopMost(true);
}

void CProgressDlg::PlaceOverParent() {
    QRect area;
    if (QWidget* pOwner = GetOwner()) {
        const QWidget* pWindow = pOwner->window();
        area = QRect(pWindow->mapToGlobal(QPoint(0, 0)), pWindow->size());
    } else if (const QScreen* pScreen = QGuiApplication::primaryScreen()) {
        area = pScreen->availableGeometry();
    }
    if (!area.isEmpty()) {
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

std::intptr_t CProgressDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 1;
    case WM_ERASEBKGND:
        return 1;
    case WM_APPLY_PROGRESS: {
        const auto nPos = static_cast<std::intptr_t>(wParam);
        m_nPos = nPos >= m_nMin && nPos <= m_nMax ? int(nPos) : m_nMin;
        Invalidate();
        UpdateWindow();
        return 0;
    }
    case WM_COMMAND:
        if (LoWord(wParam) == kCloseBtnId) {
            EndDialog(IDCANCEL);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, lParam);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE) {
            return 0;  // the window closes when the write is done, not on a key
        }
        break;
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

void CProgressDlg::OnPaint(QPainter& dc) {
    if (m_background.isNull()) {
        return;
    }
    dc.drawImage(rect(), m_background);
    const int nEnd = FillEnd();
    if (!m_fill.isNull() && nEnd > 0) {
        dc.drawImage(QRect(0, 0, nEnd, m_fill.height()), m_fill, QRect(0, 0, nEnd, m_fill.height()));
    }
    if (!m_text.empty()) {
        dc.setFont(m_font);
        dc.setPen(Qt::white);
        DrawTextFormatted(dc, m_text, m_textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    }
}

}  // namespace pexon
