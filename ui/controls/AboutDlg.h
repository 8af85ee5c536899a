// CAboutDlg: the small About window (title, version, two lines of notes and the web text),
// 350 × 300, centred on its parent.
#pragma once

#include "ui/controls/PngBtn.h"
#include "ui/framework/VxDialog.h"

#include <QImage>
#include <QRect>

namespace pexon {

class CAboutDlg : public CVxDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 350;
    static constexpr int kHeight = 300;
    static const QRect kWebRect;

    CAboutDlg();
    ~CAboutDlg() override;

    // Where a window of size w × h goes: centred on parentFrame when that lies on a screen,
    // else centred on the screen, else at (10, 10).
    static QPoint PlaceFor(const QRect& parentFrame, const QRect& screen);

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    bool PreTranslateMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void OnInitDialog();

    QImage m_icon;
    CPngBtn m_closeBtn{this};
};

}  // namespace pexon
