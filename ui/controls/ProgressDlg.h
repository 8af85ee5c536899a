// CProgressDlg: the small modal window that shows how far a full write of settings to a
// device has come. The apply worker finds it by its title "MyProgressDlg..", posts it
// WM_APPLY_PROGRESS with each new position and closes it with WM_CLOSE when it is done. Its
// close button only closes the window; the write goes on.
#pragma once

#include "platform/WindowMessageIds.h"

#include "ui/controls/PngBtn.h"
#include "ui/framework/VxDialog.h"

#include <QFont>
#include <QImage>
#include <QRect>

#include <functional>
#include <string>
#include <string_view>

namespace pexon {

inline constexpr std::u16string_view kProgressDlgTitle = kProgressWindowTitle;

class CProgressDlg : public CVxDialog {
    Q_OBJECT

public:
    CProgressDlg();
    ~CProgressDlg() override;

    // Skin image names (in the skin folder) of the background and the fill.
    void SetImages(std::u16string_view background, std::u16string_view fill);
    void SetRange(int nMin, int nMax);
    int GetPos() const { return m_nPos; }
    void SetText(std::u16string_view text, const QRect& rc);
    // Only left and right count: the fill runs from left (position min) to right (max).
    void SetFillSpan(const QRect& rc) { m_fillSpan = rc; }
    // The x up to which the fill shows at the current position.
    int FillEnd() const;

    // The settings the main window uses for an apply: its skin, the fill span, the text and
    // the range 0..100.
    void ConfigureForApply(std::u16string_view text);
    // Called once the window is open (it has its handle), before it shows: the opener tells
    // the apply worker which window to drive.
    void SetOnOpen(std::function<void(CProgressDlg&)> onOpen) { m_onOpen = std::move(onOpen); }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    void OnInitDialog();

    std::u16string m_backgroundName;
    std::u16string m_fillName;
    QImage m_background;
    QImage m_fill;
    CPngBtn m_closeBtn{this};
    int m_nMin = 0;
    int m_nMax = 10;
    int m_nPos = 0;
    std::u16string m_text;
    QRect m_textRect;
    QRect m_fillSpan;
    std::function<void(CProgressDlg&)> m_onOpen;
};

}  // namespace pexon
