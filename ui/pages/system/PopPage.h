// CPopPage: a small page that floats over the main window under one of its mouse tabs (the
// rate and system pages). It is as wide as the tab image, sits where the main window puts it,
// and draws the main window's background at that place, tinted and framed, so the window
// shows through it.
#pragma once

#include "ui/pages/SettingsPage.h"

#include <QFont>
#include <QImage>
#include <QRect>

namespace pexon {

class CPageHost;

// The width of the tab image "header_nr.png" the pages take when the main window sets none.
inline constexpr int kDefaultPopPageWidth = 245;

class CPopPage : public CSettingsPage {
    Q_OBJECT

public:
    CPopPage(CPageHost& host, QWidget* pParent, int nHeight);

    // Builds the page, hidden, nPageWidth wide: moved to (0, 0) of its parent; the main window
    // then places it under its tab and calls SetPopBackground. False when it is built already.
    bool Create(int nPageWidth = kDefaultPopPageWidth);
    bool IsCreated() const { return m_bCreated; }
    // The page's background: the part of the main window's background the page covers with
    // its top-left at pageInMain, tinted and framed. Call it again after moving the page.
    void SetPopBackground(const QImage& mainBackground, QPoint pageInMain);
    const QImage& PopBackground() const { return m_popBkg; }

protected:
    // Makes the controls (once, from Create).
    virtual void CreateControls() = 0;
    // The background changed: controls that draw the page under them take the new one.
    virtual void OnBackgroundChanged() = 0;
    // The background and the frame; leaves the painter set for the page's texts (the
    // program font in the text colour).
    void PaintFrame(QPainter& dc);

    CPageHost& Host() const { return m_host; }

private:
    CPageHost& m_host;
    int m_nHeight;
    bool m_bCreated = false;
    QFont m_font;
    QImage m_popBkg;
};

}  // namespace pexon
