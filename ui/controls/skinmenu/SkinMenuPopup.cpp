/*
 * Draws and drives one borderless Qt::Popup widget that holds the top-level column and at most one
 * sub-menu column beside it, the open one given by m_nSubOf. Mouse and key events become Slot
 * values through ItemAt and SetHover; hovering a top-level item with children opens its column
 * through OpenSub. Relayout keeps the widget's size fixed and changes only its mask. Choose
 * reports a leaf item's value through the stored callback after calling close(), and the widget
 * deletes itself on close.
 */
#include "ui/controls/skinmenu/SkinMenuPopup.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace skinmenu {

namespace {

// Colours come as 0x00BBGGRR, so the low byte is red: 0x0000FF gives pure red.
QColor ColorOf(std::uint32_t clr) {
    return QColor(int(clr & 0xFF), int((clr >> 8) & 0xFF), int((clr >> 16) & 0xFF));
}

constexpr int kTextIndent = 10;
// Column returns a reference, so an empty column needs an object that outlives every call.
const std::vector<MenuEntry> kNoEntries;

}  // namespace

CMenuPopup::CMenuPopup(MenuLook look, std::vector<MenuEntry> entries, ChosenFn onChosen)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint),
      m_look(std::move(look)),
      m_entries(std::move(entries)),
      m_onChosen(std::move(onChosen)) {
    // With this attribute close() deletes the popup, which is what clears the library's QPointer
    // to it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Without mouse tracking, move events arrive only while a button is held, and the hover would
    // not follow the pointer.
    setMouseTracking(true);
    setObjectName(QStringLiteral("Skinmenu"));
    Relayout();
}

const std::vector<MenuEntry>& CMenuPopup::Column(int nColumn) const {
    if (nColumn == 0) {
        return m_entries;
    }
    if (nColumn == 1 && m_nSubOf >= 0) {
        return m_entries[std::size_t(m_nSubOf)].children;
    }
    return kNoEntries;
}

QRect CMenuPopup::ItemRect(Slot slot) const {
    // Sub-items line up with their header row. Example: width 160, height 25, sub-menu of row 2,
    // slot {1, 1}: x 160, y (2 + 1) * 25 = 75.
    const int nTop = slot.nColumn == 1 ? m_nSubOf + slot.nRow : slot.nRow;
    return QRect(slot.nColumn * m_look.nWidth, nTop * m_look.nItemHeight, m_look.nWidth,
                 m_look.nItemHeight);
}

CMenuPopup::Slot CMenuPopup::ItemAt(QPoint pos) const {
    // Negative coordinates are rejected before dividing, because integer division rounds toward
    // zero and x = -10 would otherwise land in column 0.
    if (pos.x() < 0 || pos.y() < 0 || m_look.nItemHeight <= 0 || m_look.nWidth <= 0) {
        return {};
    }
    const int nColumn = pos.x() / m_look.nWidth;
    int nRow = pos.y() / m_look.nItemHeight;
    // With the numbers above, point (170, 80) gives column 1 and row 3 - 2 = 1.
    if (nColumn == 1) {
        nRow -= m_nSubOf;
    }
    if (nColumn > 1 || nRow < 0 || nRow >= int(Column(nColumn).size())) {
        return {};
    }
    return {nColumn, nRow};
}

void CMenuPopup::Relayout() {
    // The popup keeps one size, room for the top-level column and the tallest sub-menu
    // beside it, so it never has to move or grow while the pointer is on it; the mask shows
    // only the columns that are open.
    const int nTopRows = int(m_entries.size());
    int nRows = nTopRows;
    bool bHasSub = false;
    // Example: three top-level rows where row 2 has four sub-items: nRows is max(3, 2 + 4) = 6,
    // and the popup is two columns wide.
    for (int nRow = 0; nRow < nTopRows; ++nRow) {
        const int nSubRows = int(m_entries[std::size_t(nRow)].children.size());
        if (nSubRows > 0) {
            bHasSub = true;
            nRows = std::max(nRows, nRow + nSubRows);
        }
    }
    const QSize full((bHasSub ? 2 : 1) * m_look.nWidth, nRows * m_look.nItemHeight);
    if (size() != full) {
        resize(full);
    }
    QRegion shape(0, 0, m_look.nWidth, nTopRows * m_look.nItemHeight);
    if (m_nSubOf >= 0) {
        shape += QRegion(m_look.nWidth, m_nSubOf * m_look.nItemHeight, m_look.nWidth,
                         int(Column(1).size()) * m_look.nItemHeight);
    }
    setMask(shape);
    update();
}

void CMenuPopup::SetHover(Slot slot) {
    // Only a top-level hover changes which sub-menu is open; moving into the sub-menu column
    // leaves it open. For column 0 the row must be valid, as m_entries is indexed without a check.
    if (slot == m_hover) {
        return;
    }
    m_hover = slot;
    if (slot.nColumn == 0) {
        if (!m_entries[std::size_t(slot.nRow)].children.empty()) {
            OpenSub(slot.nRow);
        } else if (m_nSubOf >= 0) {
            m_nSubOf = -1;
            Relayout();
        }
    }
    update();
}

void CMenuPopup::OpenSub(int nRow) {
    if (m_nSubOf != nRow) {
        m_nSubOf = nRow;
        Relayout();
    }
}

void CMenuPopup::Choose(Slot slot) {
    if (slot.nColumn < 0) {
        return;
    }
    const MenuEntry& entry = Column(slot.nColumn)[std::size_t(slot.nRow)];
    if (!entry.children.empty()) {
        return;  // a header item only opens its sub-menu
    }
    const std::uint32_t nValue = entry.nValue;
    // Value and callback are taken out before close(), so nothing of the widget is read
    // afterwards, and the emptied member makes any later Choose on this popup call nothing.
    ChosenFn onChosen = std::move(m_onChosen);
    m_onChosen = nullptr;
    // The owner hears of the choice once the popup is gone, so it may open the next one.
    close();
    if (onChosen) {
        onChosen(nValue);
    }
}

void CMenuPopup::paintEvent(QPaintEvent*) {
    QPainter dc(this);
    // Where the window system cannot shape windows, the closed parts show the menu colour.
    dc.fillRect(rect(), ColorOf(m_look.nBkColor));
    for (int nColumn = 0; nColumn < 2; ++nColumn) {
        const auto& images = nColumn == 0 ? m_look.top : m_look.sub;
        const auto& entries = Column(nColumn);
        for (int nRow = 0; nRow < int(entries.size()); ++nRow) {
            const Slot slot{nColumn, nRow};
            const QRect rcItem = ItemRect(slot);
            std::size_t nState = 0;
            // State 0 is normal, 1 over and 2 pressed, an index into both the image and the text
            // colour arrays. Pressed wins over hover, and the header of the open sub-menu stays
            // lit after the pointer leaves it.
            if (slot == m_pressed) {
                nState = 2;
            } else if (slot == m_hover || (nColumn == 0 && nRow == m_nSubOf)) {
                nState = 1;
            }
            // Filled under each item too, so transparent parts of a bitmap show the menu colour.
            dc.fillRect(rcItem, ColorOf(m_look.nBkColor));
            if (!images[nState].isNull()) {
                dc.drawImage(rcItem, images[nState]);
            }
            const MenuEntry& entry = entries[std::size_t(nRow)];
            dc.setPen(ColorOf(m_look.textColors[nState]));
            // The 8 extra pixels on the right keep the text clear of the sub-menu arrow.
            const QRect rcText = rcItem.adjusted(kTextIndent, 0, -kTextIndent - 8, 0);
            dc.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        fontMetrics().elidedText(entry.text, Qt::ElideRight, rcText.width()));
            if (entry.bMarked) {
                // The current choice: a dot in the indent before its text.
                dc.setBrush(dc.pen().color());
                dc.setRenderHint(QPainter::Antialiasing, true);
                dc.drawEllipse(QPointF(rcItem.left() + kTextIndent / 2.0, rcItem.center().y() + 0.5), 2.5, 2.5);
                dc.setRenderHint(QPainter::Antialiasing, false);
            }
            if (!entry.children.empty()) {
                // The mark of an item that opens a sub-menu.
                const int nMid = rcItem.center().y();
                const int nRight = rcItem.right() - 8;
                const QPoint arrow[3] = {{nRight - 4, nMid - 4}, {nRight, nMid}, {nRight - 4, nMid + 4}};
                dc.setBrush(dc.pen().color());
                dc.drawPolygon(arrow, 3);
            }
        }
    }
}

void CMenuPopup::mouseMoveEvent(QMouseEvent* pEvent) {
    const Slot slot = ItemAt(pEvent->position().toPoint());
    // Positions on no item leave both the hover and the open sub-menu as they are.
    if (slot.nColumn >= 0) {
        SetHover(slot);
    }
}

void CMenuPopup::mousePressEvent(QMouseEvent* pEvent) {
    const Slot slot = ItemAt(pEvent->position().toPoint());
    if (slot.nColumn < 0) {
        // A click elsewhere dismisses the menu without a choice.
        close();
        return;
    }
    // A press counts as a visit too (touch screens have no hover): a header opens its
    // sub-menu.
    SetHover(slot);
    m_pressed = slot;
    update();
}

void CMenuPopup::mouseReleaseEvent(QMouseEvent* pEvent) {
    const Slot slot = ItemAt(pEvent->position().toPoint());
    // A choice needs press and release on the same item; pressing one item and releasing over
    // another chooses nothing.
    const bool bChosen = slot.nColumn >= 0 && slot == m_pressed;
    m_pressed = {};
    update();
    if (bChosen) {
        Choose(slot);
    }
}

void CMenuPopup::leaveEvent(QEvent*) {
    // Only the hover is cleared; m_nSubOf is kept, so an open sub-menu stays open and its header
    // stays lit.
    m_hover = {};
    update();
}

void CMenuPopup::keyPressEvent(QKeyEvent* pEvent) {
    // With no hover, the keys act on the top-level column.
    const int nColumn = std::max(m_hover.nColumn, 0);
    const int nCount = int(Column(nColumn).size());
    switch (pEvent->key()) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_Down:
        if (nCount) {
            // From no hover (row -1), Down goes to row 0 and Up to the last row; both wrap around
            // the column.
            SetHover({nColumn, (m_hover.nRow + 1) % nCount});
        }
        break;
    case Qt::Key_Up:
        if (nCount) {
            SetHover({nColumn, m_hover.nRow < 0 ? nCount - 1 : (m_hover.nRow + nCount - 1) % nCount});
        }
        break;
    case Qt::Key_Right:
        // Right enters the sub-menu only from its own header and lands on the first sub-item; Left
        // returns to that header.
        if (m_hover.nColumn == 0 && m_nSubOf == m_hover.nRow && !Column(1).empty()) {
            SetHover({1, 0});
        }
        break;
    case Qt::Key_Left:
        if (m_hover.nColumn == 1) {
            SetHover({0, m_nSubOf});
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Choose(m_hover);
        break;
    default:
        QWidget::keyPressEvent(pEvent);
    }
}

}  // namespace skinmenu
