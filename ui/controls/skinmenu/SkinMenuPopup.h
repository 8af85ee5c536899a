// The popup the library shows: a borderless list drawn from the item bitmaps. An item with
// sub-items opens their column beside it in the same popup (one window, so the pointer and
// the keys never have to pass between popups). The popup closes when an item is chosen, on
// Esc, and when the user clicks elsewhere.
#pragma once

#include "ui/controls/skinmenu/SkinMenuApi.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace skinmenu {

struct MenuLook {
    int nItemHeight = 25;
    int nWidth = 160;
    std::array<std::uint32_t, 3> textColors{};   // normal, over, pressed (0x00BBGGRR)
    std::uint32_t nBkColor = 0x323232;
    std::array<QImage, 4> top;                   // normal, over, pressed, disabled
    std::array<QImage, 4> sub;
};

struct MenuEntry {
    std::uint32_t nValue = 0;
    QString text;
    std::vector<MenuEntry> children;
    bool bMarked = false;  // the current choice: a mark before its text
};

class CMenuPopup final : public QWidget {
public:
    // Called with the chosen value once the popup has closed.
    using ChosenFn = std::function<void(std::uint32_t nValue)>;

    CMenuPopup(MenuLook look, std::vector<MenuEntry> entries, ChosenFn onChosen);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void leaveEvent(QEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    // An item: its column (0 top level, 1 the open sub-menu) and row in that column.
    struct Slot {
        int nColumn = -1;
        int nRow = -1;
        bool operator==(const Slot&) const = default;
    };

    const std::vector<MenuEntry>& Column(int nColumn) const;
    QRect ItemRect(Slot slot) const;
    Slot ItemAt(QPoint pos) const;
    void SetHover(Slot slot);
    void OpenSub(int nRow);
    void Relayout();
    void Choose(Slot slot);

    MenuLook m_look;
    std::vector<MenuEntry> m_entries;
    ChosenFn m_onChosen;
    int m_nSubOf = -1;  // row of the top-level item whose sub-menu is open
    Slot m_hover;
    Slot m_pressed;
};

}  // namespace skinmenu
