/*
 * Paints a swatch of one colour and runs a colour picker for it on a press or a double click, as
 * the open mode says. OpenPicker chooses the full panel or the preset picker, updates the swatch
 * and posts WM_COLOR_PICKED to the parent with the colour and the swatch's index. In press mode it
 * also sends WM_COLOR_PICKER_ACTIVE with 1 to the notify window before the picker and with 0 after
 * it. Each release posts WM_COLOR_BTN_RELEASED and leaves the selection to the parent.
 */
#include "ui/pages/ColorBtnDlg.h"

#include "app/TextTable.h"
#include "ui/pages/ColorPanelDlg.h"
#include "ui/pages/ColorPickSkin.h"
#include "ui/controls/Skin.h"
#include "ui/pages/PickClrDlg.h"

#include <QPainter>
#include <QPointer>

namespace pexon {
namespace {

constexpr int kInset = 3;  // the colour sits this far inside the background when framed
constexpr ColorRef kNoColorStroke = 0x0000FF;

}  // namespace

CColorBtnDlg::CColorBtnDlg(QWidget* pParent) : CVxWnd(pParent) {}

void CColorBtnDlg::SetColor(ColorRef colour) {
    m_colour = colour;
    Invalidate();
}

void CColorBtnDlg::SetSelected(bool bSelected) {
    m_bSelected = bSelected;
    Invalidate();
}

void CColorBtnDlg::SetNoColorStroke(bool bStroke) {
    m_bNoColorStroke = bStroke;
    Invalidate();
}

void CColorBtnDlg::SetFramed(bool bFramed) {
    m_bFramed = bFramed;
    Invalidate();
}

HWND CColorBtnDlg::NotifyWindow() const {
    // With no window set, the main window is looked up by its title again on every call.
    return m_hNotify ? m_hNotify : FindWindowByTitle(Text("tc_title"));
}

bool CColorBtnDlg::OpenPicker() {
    // Only the press mode announces the picker; hNotify is looked up once, so the 1 and the 0 go
    // to the same window.
    const bool bTellActive = m_nOpenMode == kOpenOnPress;
    const HWND hNotify = bTellActive ? NotifyWindow() : kNoWindow;
    if (bTellActive) pexon::SendMessage(hNotify, WM_COLOR_PICKER_ACTIVE, 1, 0);

    // The picker runs its own loop; this swatch may be destroyed meanwhile.
    const QPointer<CColorBtnDlg> pSelf(this);
    bool bPicked = false;
    ColorRef picked = m_colour;
    if (m_bFullPanel) {
        CColorPanelDlg panel;
        panel.SetColor(m_colour);
        if (panel.DoModal(this) == IDOK) {
            bPicked = true;
            picked = panel.GetColor();
        }
    } else {
        CPickClrDlg presets;
        presets.SetTitle(Text("tc_ms8"));
        presets.SetColor(m_colour);
        if (presets.DoModal(this) == IDOK) {
            bPicked = true;
            picked = presets.GetColor();
        }
    }
    // If the swatch was destroyed during the modal loop, no member may be touched, so the result
    // is returned without updating the swatch or sending any notice.
    if (!pSelf) return bPicked;

    if (bPicked) {
        SetColor(picked);
        if (CVxWnd* pParent = GetParentWnd()) {
            pParent->PostMessage(WM_COLOR_PICKED, picked, m_nIndex);
        }
    }
    if (bTellActive) pexon::SendMessage(hNotify, WM_COLOR_PICKER_ACTIVE, 0, 0);
    return bPicked;
}

std::intptr_t CColorBtnDlg::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
        if (m_nOpenMode == kOpenOnPress) OpenPicker();
        return 0;
    case WM_LBUTTONDBLCLK:
        if (m_nOpenMode == kOpenOnDoubleClick) OpenPicker();
        return 0;
    case WM_LBUTTONUP:
        if (CVxWnd* pParent = GetParentWnd()) {
            // wParam is 1 while the swatch is not selected and 0 when it is; the swatch does not
            // change its own selection here.
            pParent->PostMessage(WM_COLOR_BTN_RELEASED, m_bSelected ? 0 : 1, m_nIndex);
        }
        return 0;
    default:
        return CVxWnd::WindowProc(msg, wParam, lParam);
    }
}

void CColorBtnDlg::OnPaint(QPainter& dc) {
    const QRect all = rect();
    if (!m_bFramed) {
        dc.fillRect(all, CSkin::Color(m_colour));
    } else {
        dc.fillRect(all, CSkin::Color(m_background));
        if (m_bNoColorStroke) {
            dc.setPen(CSkin::Color(kNoColorStroke));
            dc.drawLine(all.bottomLeft(), all.topRight());
        } else {
            // Example: a framed 20×20 swatch shows its colour from pixel 3 to pixel 16 each way,
            // with the background around it.
            dc.fillRect(all.adjusted(kInset, kInset, -kInset, -kInset), CSkin::Color(m_colour));
        }
    }
    if (m_bSelected) {
        dc.setPen(CSkin::Color(m_outline));
        dc.setBrush(Qt::NoBrush);
        // The rectangle is one pixel smaller because drawRect with a one-pixel pen covers width +
        // 1 pixels; this keeps the outline inside the swatch.
        dc.drawRect(all.adjusted(0, 0, -1, -1));
    }
}

}  // namespace pexon
