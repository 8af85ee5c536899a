// CDpiGridDlg: one DPI level as a 42 × 42 tile of the DPI page: its number and its DPI value
// (X and Y one above the other when the sensor sets them apart). The tile being edited shows
// the pressed image, the level the mouse reports as active has its value in red. A left press
// tells the parent (WM_DPI_TILE_CLICKED, wParam 1 when the tile was not selected, lParam its
// level index); the page decides what happens.
#pragma once

#include "ui/framework/VxWnd.h"

#include <QImage>

namespace pexon {

class CDpiGridDlg final : public CVxWnd {
    Q_OBJECT

public:
    CDpiGridDlg(int nIndex, QWidget* pParent);

    int Index() const { return m_nIndex; }
    void SetValues(int nX, int nY);
    void SetX(int nX);
    void SetY(int nY);
    int X() const { return m_nX; }
    int Y() const { return m_nY; }
    void SetSelected(bool bSelected);
    bool IsSelected() const { return m_bSelected; }
    void SetCurrent(bool bCurrent);
    bool IsCurrent() const { return m_bCurrent; }
    // Two values (X over Y) and the bare level number as the title.
    void SetXyLayout(bool bXy);
    bool IsXyLayout() const { return m_bXyLayout; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;

private:
    const int m_nIndex;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bSelected = false;
    bool m_bCurrent = false;
    bool m_bXyLayout = false;
    QImage m_normal;
    QImage m_down;
};

}  // namespace pexon
