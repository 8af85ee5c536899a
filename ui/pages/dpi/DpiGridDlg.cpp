/*
 * Draws one DPI level tile and reports presses on it. The page pushes state in through the value,
 * selection, current and layout setters, each of which schedules a repaint. OnPaint draws only
 * from those fields. A left press reaches the parent only as a posted message, and the tile never
 * changes its own selection.
 */
#include "ui/pages/dpi/DpiGridDlg.h"

#include "catalogue/GlobalVars.h"
#include "platform/Text.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/pages/dpi/DpiLayout.h"

#include <QPainter>

namespace pexon {
namespace {

constexpr ColorRef kValueBoxFill = 0x090909;
constexpr int kTileFontPixels = 10;
constexpr ColorRef kSelectedText = 0xFFFFFF;
constexpr ColorRef kCurrentValue = 0x0000FF;  // red
constexpr std::uint32_t kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;

}  // namespace

CDpiGridDlg::CDpiGridDlg(int nIndex, QWidget* pParent)
    : CVxWnd(pParent),
      m_nIndex(nIndex),
      m_normal(CSkin::Instance().MouseImage(u"dpigrid_nr.png")),
      m_down(CSkin::Instance().MouseImage(u"dpigrid_dn.png")) {
    // Both skin images are drawn unscaled at the origin, so this fixed square is the area the text
    // boxes in OnPaint are laid out in.
    resize(kDpiTileSize, kDpiTileSize);
}

// Always repaints, even when the values are unchanged; SetX and SetY keep the other axis as it
// was.
void CDpiGridDlg::SetValues(int nX, int nY) {
    m_nX = nX;
    m_nY = nY;
    update();
}

void CDpiGridDlg::SetX(int nX) { SetValues(nX, m_nY); }
void CDpiGridDlg::SetY(int nY) { SetValues(m_nX, nY); }

// The flag setters repaint only on a real change, so pushing the same state to every tile costs no
// redraw.
void CDpiGridDlg::SetSelected(bool bSelected) {
    if (m_bSelected != bSelected) {
        m_bSelected = bSelected;
        update();
    }
}

void CDpiGridDlg::SetCurrent(bool bCurrent) {
    if (m_bCurrent != bCurrent) {
        m_bCurrent = bCurrent;
        update();
    }
}

void CDpiGridDlg::SetXyLayout(bool bXy) {
    if (m_bXyLayout != bXy) {
        m_bXyLayout = bXy;
        update();
    }
}

std::intptr_t CDpiGridDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    // Reporting the background as erased leaves the whole area to OnPaint.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        if (CVxWnd* pParent = GetParentWnd()) {
            // Posted, not sent, so the page handles the press after this handler has returned.
            pParent->PostMessage(WM_DPI_TILE_CLICKED, m_bSelected ? 0 : 1, m_nIndex);
        }
        return 0;
    default:
        return CVxWnd::WindowProc(msg, wParam, lParam);
    }
}

void CDpiGridDlg::OnPaint(QPainter& dc) {
    const QImage& image = m_bSelected ? m_down : m_normal;
    if (!image.isNull()) {
        dc.drawImage(QPoint(0, 0), image);
    }
    // The XY layout puts the title in rows 0–12, X in 13–25 and Y in 28–40. Otherwise the title
    // takes rows 2–19 and X rows 25–37. Every box is 33 pixels wide from x 5.
    const QRect title = m_bXyLayout ? RectLTRB(2, 0, 40, 13) : RectLTRB(2, 2, 40, 20);
    const QRect xBox = m_bXyLayout ? RectLTRB(5, 13, 38, 26) : RectLTRB(5, 25, 38, 38);
    const QRect yBox = RectLTRB(5, 28, 38, 41);
    dc.fillRect(xBox, CSkin::Color(kValueBoxFill));
    if (m_bXyLayout) {
        dc.fillRect(yBox, CSkin::Color(kValueBoxFill));
    }

    const ColorRef text = m_bSelected ? kSelectedText : gVar.Txt_clr;
    // Five-digit values and "DPI 10" have to fit the tile's 33-pixel boxes.
    dc.setFont(CSkin::Instance().Font(kTileFontPixels));
    dc.setPen(CSkin::Color(text));
    const std::u16string number = m_bXyLayout ? FormatU16("%d", m_nIndex + 1) : FormatU16("DPI %d", m_nIndex + 1);
    DrawTextFormatted(dc, number, title, kCentred);

    // Only the value takes the current-level colour; the title keeps the normal or selected
    // colour.
    dc.setPen(CSkin::Color(m_bCurrent ? kCurrentValue : text));
    DrawTextFormatted(dc, FormatU16("%d", m_nX), xBox, kCentred);
    if (m_bXyLayout) {
        DrawTextFormatted(dc, FormatU16("%d", m_nY), yBox, kCentred);
    }
}

}  // namespace pexon
