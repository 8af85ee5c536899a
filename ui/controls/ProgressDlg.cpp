/*
 * Implements the modal progress window. Its skin images are named before it opens and loaded when
 * it initialises; it then sizes and centres itself and calls the open callback. Each
 * WM_APPLY_PROGRESS sets the position and repaints. The paint draws the background, then the fill
 * image clipped up to FillEnd with a rounded end, then the text. The close button ends the dialog
 * with IDCANCEL, and keys that would end a dialog are swallowed.
 */
#include "ui/controls/ProgressDlg.h"

#include "platform/PlainBox.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pexon {

namespace {
constexpr int kCloseBtnId = 1001;
}  // namespace

CProgressDlg::CProgressDlg() {
    m_closeBtn.SetDlgCtrlID(kCloseBtnId);
}

CProgressDlg::~CProgressDlg() = default;

// Only the names are stored; OnInitDialog loads the images, so this must come before the dialog
// opens.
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
    // A QRect built from two points has inclusive corners, hence the − 1: the fill spans x 45..485
    // (441 pixels wide) and rows 101..122.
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
    // Linear with truncation: for span 45..485 (width 441) and range 0..100, position 50 gives 50
    // × 441 / 100 = 220, plus 45 = 265. Position max gives 486.
    return (m_nPos - m_nMin) * (nRight - nLeft) / (m_nMax - m_nMin) + nLeft;
}

void CProgressDlg::OnInitDialog() {
    // The title comes first because the apply worker finds this window by it.
    SetWindowText(kProgressDlgTitle);
    m_background = CSkin::Instance().Image(m_backgroundName);
    m_fill = CSkin::Instance().Image(m_fillName);
    if (m_background.width() == 0 || m_fill.width() == 0) {
        // The apply goes on; it just has nothing to show its progress on.
        PlainBox(u"Error", u"ProgressDlg skin loss");
        // Posted rather than handled at once, so the close comes after initialisation returns.
        PostMessage(WM_CLOSE);
        return;
    }
    // The rectangle has no size because an image button takes its normal image's size. The button
    // paints over m_background, a member of this dialog.
    m_closeBtn.Create({.normal = u"exit_nr.png", .over = u"exit_ov.png", .down = u"exit_ov.png",
                       .rc = QRect(489, 8, 0, 0), .pParentBkg = &m_background});
    resize(m_background.size());
    CSkin::CentreOnOwner(*this, GetOwner());
    SetTopMost(true);
    // Called last, once the window has its title, size and place.
    if (m_onOpen) m_onOpen(*this);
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
        // An out-of-range position resets to min rather than being clamped: 150 with 0..100 shows
        // 0.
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
        // Makes a press anywhere on the body act as a caption press, so the window can be dragged
        // by it.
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
        // The fill ends the way the bar does, round: everything left of the last half bar
        // height, then a rounded cap that ends at nEnd (a square cut would slice through the
        // rounded bar).
        const int nHeight = m_fillSpan.height();
        const qreal radius = nHeight / 2.0;
        QPainterPath shown;
        // The two parts overlap: with the default odd-even rule their overlap would be a hole.
        shown.setFillRule(Qt::WindingFill);
        // Example: fill rows 101..122 give radius 11. At nEnd 265 the rectangle covers x 0..254
        // over the whole image height, and the cap covers 243..265.
        shown.addRect(QRectF(0, 0, std::max(0.0, nEnd - radius), m_fill.height()));
        const qreal capLeft = std::max<qreal>(0.0, nEnd - 2 * radius);
        shown.addRoundedRect(QRectF(capLeft, m_fillSpan.top(), nEnd - capLeft, nHeight), radius, radius);
        // save and restore keep the clip and antialiasing from reaching the text drawn below.
        dc.save();
        dc.setRenderHint(QPainter::Antialiasing, true);
        dc.setClipPath(shown.simplified(), Qt::IntersectClip);
        dc.drawImage(QPoint(0, 0), m_fill);
        dc.restore();
    }
    if (!m_text.empty()) {
        dc.setFont(CSkin::Instance().Font());
        dc.setPen(Qt::white);
        DrawTextFormatted(dc, m_text, m_textRect, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    }
}

}  // namespace pexon
