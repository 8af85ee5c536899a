// CColorBtnDlg: the colour swatch. A small child window that shows one colour and, on a
// press or a double click (its open mode), lets the user choose another with the full colour
// panel or the preset picker. It tells its parent of every release (WM_COLOR_BTN_RELEASED,
// so the parent can select swatches) and of every colour chosen (WM_COLOR_PICKED).
#pragma once

#include "platform/Types.h"
#include "ui/framework/VxWnd.h"

namespace pexon {

class CColorBtnDlg final : public CVxWnd {
    Q_OBJECT

public:
    enum OpenMode : int { kOpenNever = 0, kOpenOnPress = 1, kOpenOnDoubleClick = 2 };

    explicit CColorBtnDlg(QWidget* pParent);

    void SetColor(ColorRef colour);
    ColorRef GetColor() const { return m_colour; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    void SetNoColorStroke(bool bStroke);
    void SetOpenMode(int nMode) { m_nOpenMode = nMode; }
    // true: the full colour panel; false: the preset picker.
    void SetFullPanel(bool bFull) { m_bFullPanel = bFull; }
    void SetIndex(int nIndex) { m_nIndex = nIndex; }
    int GetIndex() const { return m_nIndex; }
    void SetFramed(bool bFramed);
    // Where WM_COLOR_PICKER_ACTIVE goes; by default the main window (found by its title when
    // a picker opens).
    void SetNotifyWindow(HWND hWnd) { m_hNotify = hWnd; }

    // Runs the picker of this swatch as a press or double click would; true when a colour
    // was chosen.
    bool OpenPicker();

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    HWND NotifyWindow() const;

    ColorRef m_colour = 0x00FF00;
    ColorRef m_background = 0x121212;
    int m_nOpenMode = kOpenOnDoubleClick;
    bool m_bSelected = false;
    bool m_bFramed = true;
    ColorRef m_outline = 0x969696;
    int m_nIndex = 0;
    bool m_bNoColorStroke = false;
    bool m_bFullPanel = true;
    HWND m_hNotify;
};

}  // namespace pexon
