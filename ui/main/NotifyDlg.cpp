/*
 * Shows a borderless notice, then fades it out. OnInitDialog sizes, places and shapes the window
 * from its skin image, then hides it. ShowNotice stores the cut texts and starts the display
 * timer. WindowProc swaps that timer for the fade timer, whose steps run OnFadeStep until the
 * notice hides. m_phase follows each of these steps, and OnPaint lays the texts out in equal rows.
 */
#include "ui/main/NotifyDlg.h"

#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/WindowRegion.h"

#include <QPainter>

#include <algorithm>

namespace pexon {
namespace {

std::u16string Cut(std::u16string_view text) {
    // substr keeps a shorter text whole, so only longer texts are cut.
    return std::u16string(text.substr(0, kNoticeMaxChars));
}

QFont NoticeFont(int nPixels) { return CSkin::Instance().Font(nPixels, QFont::ExtraBold); }

}  // namespace

CNotifyDlg::CNotifyDlg() {
    // A notice must not take the keyboard from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetDragByBackground(false);
}

CNotifyDlg::~CNotifyDlg() = default;

void CNotifyDlg::OnInitDialog() {
    m_image = CSkin::Instance().Image(u"notify.png");
    const QSize size = m_image.isNull() ? QSize(kNoticePlainSize, kNoticePlainSize) : m_image.size();
    QPoint origin(m_ptPos.x, m_ptPos.y);
    // Either coordinate being 0 drops both given coordinates. Without an owner, the rectangle is
    // the notice's own size, so the origin becomes 0,0.
    if (m_ptPos.x == 0 || m_ptPos.y == 0) {
        const QWidget* pOwner = GetOwner();
        const QRect ownerRect = pOwner ? QRect(pOwner->mapToGlobal(QPoint(0, 0)), pOwner->size())
                                       : QRect(QPoint(0, 0), size);
        origin = ownerRect.topLeft() + QPoint((ownerRect.width() - size.width()) / 2,
                                              (ownerRect.height() - size.height()) / 2);
    }
    setFixedSize(size);
    move(origin);
    SetTopMost(true);
    if (!m_image.isNull()) {
        SetWindowRegion(RegionFromImage(m_image, kNoticeShapeKey, 0));
    }
    hide();
    m_phase = Phase::Hidden;
}

void CNotifyDlg::ShowNotice(std::u16string_view title, std::u16string_view value1,
                            std::u16string_view value2, std::u16string_view footer) {
    if (!GetSafeHwnd()) {
        return;  // not made yet, or already gone with the main window
    }
    m_title = Cut(title);
    m_value1 = Cut(value1);
    m_value2 = Cut(value2);
    m_footer = Cut(footer);
    // A running fade stops and the display timer is set again, so a repeated notice starts over at
    // opacity 200.
    KillTimer(kNoticeFadeTimer);
    m_nOpacity = kNoticeStartOpacity;
    show();
    repaint();
    SetWindowAlpha(m_nOpacity);
    SetTimer(kNoticeDisplayTimer, kNoticeDisplayMs);
    m_phase = Phase::Shown;
}

void CNotifyDlg::OnFadeStep() {
    SetWindowAlpha(m_nOpacity);
    // Each step sets the alpha from before its decrease: 200, 190, down to 20. The step that sets
    // 20 leaves 10 and hides the window. The int arithmetic with max keeps the value from wrapping
    // below zero.
    m_nOpacity = std::uint8_t(std::max(m_nOpacity - 10, 0));
    if (m_nOpacity <= 10) {
        hide();
        KillTimer(kNoticeFadeTimer);
        m_phase = Phase::Hidden;
    }
}

void CNotifyDlg::HideNotice() {
    KillTimer(kNoticeDisplayTimer);
    KillTimer(kNoticeFadeTimer);
    hide();
    m_phase = Phase::Hidden;
}

std::intptr_t CNotifyDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 1;
    case WM_TIMER:
        // The display timer fires once and is replaced by the repeating fade timer.
        if (wParam == kNoticeDisplayTimer) {
            KillTimer(kNoticeDisplayTimer);
            SetTimer(kNoticeFadeTimer, kNoticeFadeStepMs);
            m_phase = Phase::Fading;
            return 0;
        }
        if (wParam == kNoticeFadeTimer) {
            OnFadeStep();
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        HideNotice();
        return 0;
    default:
        break;
    }
    return CVxDialog::WindowProc(msg, wParam, lParam);
}

void CNotifyDlg::OnPaint(QPainter& dc) {
    const QRect client = rect();
    if (!m_image.isNull()) {
        dc.drawImage(client, m_image);
    }
    // Example: a notice 180 high has three rows of 60, or four rows of 45 when a second value sits
    // between the first value and the footer.
    const int nRowHeight = client.height() / (m_value2.empty() ? 3 : 4);
    const auto row = [&](int nRow) { return QRect(0, nRow * nRowHeight, client.width(), nRowHeight); };
    constexpr std::uint32_t kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

    dc.setPen(CSkin::Color(kNoticeTextColour));
    dc.setFont(NoticeFont(30));
    DrawTextFormatted(dc, m_title, row(0), kFormat);
    DrawTextFormatted(dc, m_footer, row(m_value2.empty() ? 2 : 3), kFormat);
    dc.setFont(NoticeFont(48));
    DrawTextFormatted(dc, m_value1, row(1), kFormat);
    if (!m_value2.empty()) {
        DrawTextFormatted(dc, m_value2, row(2), kFormat);
    }
}

}  // namespace pexon
