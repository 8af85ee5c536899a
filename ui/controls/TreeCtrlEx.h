// CTreeCtrlEx: the skinned tree and list of the macro library, the macro editor's event
// list, the function picker's macros and the main window's device list. It draws every row
// itself (the parent's background or the list fill, the selected or hot row's fill, the
// open/closed folder image, the icon, the label cut with an ellipsis, a one-pixel frame),
// scrolls with a dark scroll bar and the wheel, and shows a long label whole in a tooltip.
// Only the rows in view are drawn, so a tree of thousands of items paints as fast as a
// short one.
//
// Items are named by TreeItemId (see TreeModel.h): an id is never reused while the control
// lives, and an id whose item is gone is simply not found, so an owner may keep ids across
// any change of its own data, or clear and fill the tree again after every change.
//
// Messages posted to the parent window, always with wParam = the control id
// (GetDlgCtrlID()) and lParam = an item id (kNoTreeItem, 0, for none):
//
//   WM_TREE_ITEM_CLICK  (1428)  the selection changed by a left press (lParam = the item
//                               under the cursor, 0 over empty space, which clears the
//                               selection) or by the keys Up, Down, Home, End, Page Up,
//                               Page Down and Left (lParam = the newly selected item).
//                               A left press on the selected item, or on empty space with
//                               nothing selected, posts nothing.
//   WM_TREE_ITEM_DBLCLK (1425)  left double click; the item under the cursor (a folder
//                               there is opened or closed first), or 0.
//   WM_TREE_ITEM_RCLICK (1426)  right button released; the item under the cursor, which is
//                               selected first (over empty space the selection is cleared
//                               and lParam is 0). No WM_TREE_ITEM_CLICK goes with it.
//   WM_TREE_DELETE_KEY  (1429)  Delete released while the control has the focus; lParam =
//                               the selected item, or 0.
//
// Mouse: a left press takes the focus; on the box left of a folder's row (its open/closed
// image) it opens or closes the folder and leaves the selection alone, elsewhere it
// selects the row. Left releases, right presses and the middle button are taken and do
// nothing. With the mouse turned off (SetMouseEnabled(false), the macro editor while it
// records) every mouse button is taken and does nothing; the pointer still lights rows
// and the wheel still scrolls.
// Keys: Up, Down, Home, End, Page Up and Page Down move the selection through the shown
// rows (from nothing selected, or a selection inside a closed folder, End selects the last
// row and the others the first) and
// scroll it into view. Right opens a closed folder, or on an open one selects its first
// child; Left closes an open folder, or selects the parent of any other item. Opening and
// closing posts nothing.
//
// Selecting, opening or changing items from the program posts nothing either.
#pragma once

#include "platform/Types.h"
#include "ui/controls/TreeModel.h"
#include "ui/framework/VxWnd.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class QScrollBar;

namespace pexon {

class CTreeCtrlEx : public CVxWnd {
    Q_OBJECT

public:
    static constexpr int kDefaultItemHeight = 20;
    static constexpr int kIndent = 16;           // per level, and the folder image's box
    static constexpr int kIconColumn = 18;       // icons are drawn in this column
    static constexpr int kTextIndent = 5;        // between the icon column and the label
    static constexpr int kTextRightGap = 5;      // the label ends this far from the edge
    static constexpr int kScrollBarWidth = 12;
    static constexpr int kWheelRows = 3;         // rows a wheel notch scrolls
    static constexpr int kTipLength = 20;        // longer labels get a tooltip
    static constexpr ColorRef kFrameColor = 0x646464;
    static constexpr int kFillAlpha = 0xC8;      // list and selection fills
    static constexpr int kHotFillAlpha = 0x64;   // the row under the pointer

    explicit CTreeCtrlEx(QWidget* pParent = nullptr);
    ~CTreeCtrlEx() override;

    // Places the control at rc in its parent with the control id, takes the folder images
    // "open.png" and "close.png" and the list font from the skin, and shows it.
    void Create(const QRect& rc, int nCtrlId);

    // ---- look ----
    void SetItemHeight(int nHeight);  // 20 unless set (the device list uses 26)
    int GetItemHeight() const { return m_nItemHeight; }
    // The window's own font instead of the skin's list font.
    void SetFont(const QFont& font);
    // The parent's background, whose top-left lies at bkgOffset in the parent: with the
    // catalogue's ListTrans set, the part under the control is drawn instead of the fill.
    void SetParentBackground(const QImage& parentBkg, QPoint bkgOffset = {});

    // ---- items ----
    // Appends an item under parent (kNoTreeItem = the top level) or puts it right after
    // the child `after` (kNoTreeItem = first). kNoTreeItem when the parent is unknown or a
    // line, or a folder would nest more than six deep.
    TreeItemId InsertItem(TreeItemId parent, TreeItemInfo info);
    TreeItemId InsertItemAfter(TreeItemId parent, TreeItemId after, TreeItemInfo info);
    // The item and everything inside it; a selection or hot row inside goes with it.
    bool DeleteItem(TreeItemId id);
    void DeleteAllItems();

    bool SetItemText(TreeItemId id, std::u16string_view label);
    bool SetItemIcon(TreeItemId id, const QImage& icon);
    bool SetItemValue(TreeItemId id, std::uint32_t value);
    bool SetItemKind(TreeItemId id, std::uint8_t nKind);
    // A copy of the item; nothing for an unknown id.
    std::optional<TreeItemInfo> GetItem(TreeItemId id) const;
    std::size_t GetCount() const { return m_model.Count(); }

    // Opening and closing folders; false for an unknown id or a line.
    bool Expand(TreeItemId id, bool bExpand);
    bool Toggle(TreeItemId id);
    bool IsExpanded(TreeItemId id) const;

    // kNoTreeItem clears the selection; false for an unknown id.
    bool SelectItem(TreeItemId id);
    TreeItemId GetSelectedItem() const { return m_selected; }
    TreeItemId GetHotItem() const { return m_hot; }

    // Walking the tree (kNoTreeItem as parent = the top level). The children come as a copy,
    // so a caller may delete items while it walks them.
    TreeItemId GetParentItem(TreeItemId id) const { return m_model.Parent(id); }
    std::vector<TreeItemId> GetChildren(TreeItemId parent) const { return m_model.Children(parent); }
    TreeItemId GetNextSiblingItem(TreeItemId id) const { return m_model.NextSibling(id); }
    TreeItemId GetPrevSiblingItem(TreeItemId id) const { return m_model.PrevSibling(id); }

    // ---- rows and scrolling ----
    // The item of the row at a client point, or kNoTreeItem.
    TreeItemId HitTest(QPoint pt) const;
    // Opens the folders above the item and scrolls its row into view.
    bool EnsureVisible(TreeItemId id);
    std::size_t GetRowCount() const { return m_model.RowCount(); }
    std::size_t GetTopRow() const;
    // Rows that fit whole.
    std::size_t GetPageRows() const;
    // Scrolls so that row nRow is at the top, as far as the rows allow.
    void ScrollToRow(std::size_t nRow);
    // The rectangle of a shown item's row in client coordinates; empty when it is scrolled
    // out of view or not shown.
    QRect GetItemRect(TreeItemId id) const;
    bool HasScrollBar() const;

    // ---- mouse ----
    void SetMouseEnabled(bool bEnabled) { m_bMouseEnabled = bEnabled; }
    bool IsMouseEnabled() const { return m_bMouseEnabled; }

protected:
    std::intptr_t WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) override;
    void OnPaint(QPainter& dc) override;
    bool event(QEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    struct Hit {
        TreeItemId id = kNoTreeItem;
        bool bOnFolderBox = false;
    };

    Hit HitAt(QPoint pt) const;
    int RowRight() const;  // where rows end: the scroll bar or the frame
    QRect RowRect(std::size_t nRow) const;
    std::size_t MaxTopRow() const;
    // The rows changed: the scroll bar follows before the next paint.
    void RowsChanged();
    void SyncScrollBar();
    void SetHot(TreeItemId id);
    void UpdateHotFromPointer();
    void Notify(std::uint32_t msg, TreeItemId id);
    // Selects id from user input; posts WM_TREE_ITEM_CLICK when the selection changed.
    void SelectByUser(TreeItemId id, bool bScrollIntoView);

    void OnLeftDown(QPoint pt);
    void OnLeftDoubleClick(QPoint pt);
    void OnRightUp(QPoint pt);
    void OnWheel(int nDelta);
    bool OnKeyDown(std::uint32_t nVk);
    std::optional<std::size_t> TargetRow(std::uint32_t nVk) const;

    void DrawRow(QPainter& dc, std::size_t nRow) const;
    void ShowTip(QPoint pt, QPoint globalPt);

    CTreeModel m_model;
    TreeItemId m_selected = kNoTreeItem;
    TreeItemId m_hot = kNoTreeItem;
    std::size_t m_nTopRow = 0;  // may lie past the last page after a change; see GetTopRow
    bool m_bScrollBarStale = false;
    std::optional<QPoint> m_pointer;  // where the pointer is over the control
    int m_nItemHeight = kDefaultItemHeight;
    int m_nWheelRest = 0;  // wheel distance short of a notch
    bool m_bMouseEnabled = true;
    QFont m_font;
    QImage m_open;
    QImage m_closed;
    QImage m_background;
    QScrollBar* m_pScrollBar = nullptr;  // a child window, owned by Qt
};

}  // namespace pexon
