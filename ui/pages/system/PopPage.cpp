/*
 * Builds the floating page once at its parent's origin and recomputes its tinted background each
 * time the main window places it. It paints that background with a one-pixel frame before a
 * subclass draws its texts.
 */
#include "ui/pages/system/PopPage.h"

#include "catalogue/GlobalVars.h"
#include "ui/controls/Skin.h"

#include <QPainter>

namespace pexon {

CPopPage::CPopPage(CPageHost& host, QWidget* pParent, int nHeight)
    : CSettingsPage(pParent), m_host(host), m_nHeight(nHeight) {
    // The page stays hidden until the main window shows it under its tab.
    hide();
}

bool CPopPage::Create(int nPageWidth) {
    if (m_bCreated) {
        return false;
    }
    m_bCreated = true;
    m_font = CSkin::Instance().Font();
    setGeometry(0, 0, nPageWidth, m_nHeight);
    CreateControls();
    return true;
}

void CPopPage::SetPopBackground(const QImage& mainBackground, QPoint pageInMain) {
    m_popBkg = CSkin::Instance().PopWindowBackground(mainBackground, QRect(pageInMain, size()));
    OnBackgroundChanged();
    update();
}

void CPopPage::PaintFrame(QPainter& dc) {
    if (!m_popBkg.isNull()) {
        dc.drawImage(QPoint(0, 0), m_popBkg);
    }
    dc.setPen(CSkin::Color(gVar.ClrPopWndFrame));
    dc.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the pen's right and bottom edges fall inside the page.
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
    dc.setFont(m_font);
    dc.setPen(CSkin::Color(CSkin::Instance().TextColor()));
}

}  // namespace pexon
