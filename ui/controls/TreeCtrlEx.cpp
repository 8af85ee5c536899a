/*
 * Draws and drives a skinned tree list on top of CVxWnd's message dispatch. m_model holds the
 * items and maps visible rows to item ids, while the control keeps the selected and hot ids, the
 * top row and the wheel remainder. Structural changes only mark the scroll bar stale, and OnPaint
 * resynchronises it before drawing. Mouse and key messages arrive in WindowProc and become
 * selection, expansion or scrolling; changes the user makes are posted to the parent. Create must
 * run before use.
 */
#include "ui/controls/TreeCtrlEx.h"

#include "ui/controls/Skin.h"
#include "ui/controls/TextFormat.h"
#include "ui/framework/MessageParams.h"
#include "ui/framework/VirtualKeys.h"

#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace pexon {

namespace {

// Catalogue colour with the given alpha, from 0 (transparent) to 255 (opaque).
QColor WithAlpha(ColorRef clr, int nAlpha) {
    QColor color = CSkin::Color(clr);
    color.setAlpha(nAlpha);
    return color;
}

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Where an image of this size goes, shrunk (never enlarged) to fit box and centred in it.
QRect FitInto(QSize image, const QRect& box) {
    // Example: a 16x16 image in a 20x40 box stays 16x16 at offset (2,12); a 32x32 image is scaled
    // to 20x20 at offset (0,10).
    const QSize size = image.width() <= box.width() && image.height() <= box.height()
                           ? image
                           : image.scaled(box.size(), Qt::KeepAspectRatio);
    return QRect(box.left() + (box.width() - size.width()) / 2,
                 box.top() + (box.height() - size.height()) / 2, size.width(), size.height());
}

// The dark scroll bar in the list's own colours.
QString ScrollBarStyle() {
    const CSkin& skin = CSkin::Instance();
    const auto rgb = [](ColorRef clr) {
        return QStringLiteral("rgb(%1,%2,%3)").arg(RedOf(clr)).arg(GreenOf(clr)).arg(BlueOf(clr));
    };
    // The three string arguments fill %1 to %3 in one call; the width, an integer, takes %4
    // through a second arg call.
    return QStringLiteral("QScrollBar:vertical { background: %1; width: %4px; margin: 0; border: none; }"
                          "QScrollBar::handle:vertical { background: %2; min-height: 16px; border-radius: 3px; margin: 1px 2px; }"
                          "QScrollBar::handle:vertical:hover { background: %3; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; border: none; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(rgb(skin.ListBackground()), rgb(CTreeCtrlEx::kFrameColor), rgb(skin.ListText().normal))
        .arg(CTreeCtrlEx::kScrollBarWidth);
}

}  // namespace

CTreeCtrlEx::CTreeCtrlEx(QWidget* pParent) : CVxWnd(pParent) {
    // The focus comes with a left press the control accepts, not from Qt on every press
    // (a press while the mouse is turned off must not take it).
    setFocusPolicy(Qt::TabFocus);
    // A 15-pixel DemiBold font; Font never goes below Normal weight. The valueChanged lambda runs
    // only for changes made on the bar itself, because SyncScrollBar blocks its signals.
    m_font = CSkin::Instance().Font(15, QFont::DemiBold);
    m_pScrollBar = new QScrollBar(Qt::Vertical, this);
    m_pScrollBar->hide();
    m_pScrollBar->setSingleStep(1);
    connect(m_pScrollBar, &QScrollBar::valueChanged, this, [this](int nValue) {
        m_nTopRow = std::size_t(std::max(nValue, 0));
        UpdateHotFromPointer();
        update();
    });
}

CTreeCtrlEx::~CTreeCtrlEx() = default;

// Loads the folder images and the scroll bar style here rather than in the constructor, so the
// skin folder must be readable by this call; the bar is placed at the first paint.
void CTreeCtrlEx::Create(const QRect& rc, int nCtrlId) {
    const CSkin& skin = CSkin::Instance();
    SetDlgCtrlID(nCtrlId);
    m_open = skin.Image(u"open.png");
    m_closed = skin.Image(u"close.png");
    m_pScrollBar->setStyleSheet(ScrollBarStyle());
    setGeometry(rc);
    RowsChanged();
    show();
}

// ---- look -------------------------------------------------------------------------------

void CTreeCtrlEx::SetItemHeight(int nHeight) {
    // At least 1, because the row height divides the control height in GetPageRows, HitAt and
    // OnPaint.
    m_nItemHeight = std::max(nHeight, 1);
    RowsChanged();
}

void CTreeCtrlEx::SetFont(const QFont& font) {
    m_font = font;
    update();
}

// bkgOffset is where the background image's top-left sits in the parent: with pos (100,50) and
// offset (10,10) the cut starts at (90,40). Moving the control requires calling this again.
void CTreeCtrlEx::SetParentBackground(const QImage& parentBkg, QPoint bkgOffset) {
    // The control's rectangle in the background image's own coordinates.
    m_background = CSkin::CutBackground(parentBkg, QRect(pos() - bkgOffset, size()));
    update();
}

// ---- items ------------------------------------------------------------------------------

TreeItemId CTreeCtrlEx::InsertItem(TreeItemId parent, TreeItemInfo info) {
    const TreeItemId id = m_model.Insert(parent, std::move(info));
    // Rows are marked changed only when the model accepted the item.
    if (id != kNoTreeItem) RowsChanged();
    return id;
}

TreeItemId CTreeCtrlEx::InsertItemAfter(TreeItemId parent, TreeItemId after, TreeItemInfo info) {
    const TreeItemId id = m_model.InsertAfter(parent, after, std::move(info));
    if (id != kNoTreeItem) RowsChanged();
    return id;
}

bool CTreeCtrlEx::DeleteItem(TreeItemId id) {
    if (!m_model.Contains(id)) return false;
    // The selected and hot items are cleared when they lie in the removed subtree, so neither
    // keeps an id that no longer exists.
    if (m_model.IsInside(m_selected, id)) m_selected = kNoTreeItem;
    if (m_model.IsInside(m_hot, id)) m_hot = kNoTreeItem;
    m_model.Remove(id);
    RowsChanged();
    return true;
}

void CTreeCtrlEx::DeleteAllItems() {
    m_model.Clear();
    m_selected = kNoTreeItem;
    m_hot = kNoTreeItem;
    m_nTopRow = 0;
    RowsChanged();
}

bool CTreeCtrlEx::SetItemText(TreeItemId id, std::u16string_view label) {
    if (!m_model.SetLabel(id, std::u16string(label))) return false;
    // Only repaints, because a label change leaves the row count alone.
    update();
    return true;
}

bool CTreeCtrlEx::SetItemIcon(TreeItemId id, const QImage& icon) {
    if (!m_model.SetIcon(id, icon)) return false;
    update();
    return true;
}

bool CTreeCtrlEx::SetItemValue(TreeItemId id, std::uint32_t value) { return m_model.SetValue(id, value); }

bool CTreeCtrlEx::SetItemKind(TreeItemId id, std::uint8_t nKind) { return m_model.SetKind(id, nKind); }

std::optional<TreeItemInfo> CTreeCtrlEx::GetItem(TreeItemId id) const {
    const TreeItemInfo* pInfo = m_model.Find(id);
    if (!pInfo) return std::nullopt;
    return *pInfo;
}

bool CTreeCtrlEx::Expand(TreeItemId id, bool bExpand) {
    if (!m_model.SetExpanded(id, bExpand)) return false;
    RowsChanged();
    return true;
}

bool CTreeCtrlEx::Toggle(TreeItemId id) { return Expand(id, !IsExpanded(id)); }

bool CTreeCtrlEx::IsExpanded(TreeItemId id) const {
    const TreeItemInfo* pInfo = m_model.Find(id);
    return pInfo && pInfo->bExpanded;
}

bool CTreeCtrlEx::SelectItem(TreeItemId id) {
    // kNoTreeItem is accepted and clears the selection; unlike SelectByUser, this sends no
    // notification to the parent.
    if (id != kNoTreeItem && !m_model.Contains(id)) return false;
    if (m_selected != id) {
        m_selected = id;
        update();
    }
    return true;
}

// ---- rows and scrolling -------------------------------------------------------------------

std::size_t CTreeCtrlEx::GetPageRows() const {
    // Counts whole rows only and never goes below 1: a height of 100 with 24-pixel rows gives 4.
    return std::size_t(std::max(height() / m_nItemHeight, 1));
}

std::size_t CTreeCtrlEx::MaxTopRow() const {
    const std::size_t nRows = m_model.RowCount();
    const std::size_t nPage = GetPageRows();
    // 10 rows with a page of 4 give 6, the last top row that still fills the page.
    return nRows > nPage ? nRows - nPage : 0;
}

// m_nTopRow can exceed the limit after rows are removed or the control grows, until SyncScrollBar
// stores the clamped value.
std::size_t CTreeCtrlEx::GetTopRow() const { return std::min(m_nTopRow, MaxTopRow()); }

bool CTreeCtrlEx::HasScrollBar() const { return m_model.RowCount() > GetPageRows(); }

int CTreeCtrlEx::RowRight() const {
    // The rightmost usable x, leaving out the scroll bar column while the bar is needed.
    return HasScrollBar() ? width() - 1 - kScrollBarWidth : width() - 1;
}

QRect CTreeCtrlEx::RowRect(std::size_t nRow) const {
    // Signed arithmetic gives rows above the top a negative y instead of wrapping around as size_t
    // would.
    const long long nOffset = (long long)nRow - (long long)GetTopRow();
    return QRect(0, int(nOffset * m_nItemHeight), RowRight(), m_nItemHeight);
}

QRect CTreeCtrlEx::GetItemRect(TreeItemId id) const {
    const std::optional<std::size_t> nRow = m_model.RowOf(id);
    // Empty for an unknown or hidden item, and for a row scrolled fully out of view.
    if (!nRow) return {};
    const QRect rc = RowRect(*nRow);
    return rc.intersects(rect()) ? rc : QRect();
}

CTreeCtrlEx::Hit CTreeCtrlEx::HitAt(QPoint pt) const {
    // Points outside the control or in the scroll bar column hit nothing.
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= RowRight() || pt.y() >= height()) return {};
    const TreeItemId id = m_model.ItemAtRow(GetTopRow() + std::size_t(pt.y() / m_nItemHeight));
    if (id == kNoTreeItem) return {};
    // The folder box is the indent slot just left of the item: at depth 2 it spans x from
    // 2*kIndent up to 3*kIndent. A point there on a non-folder counts as a plain hit.
    const int nBoxLeft = m_model.Depth(id) * kIndent;
    const bool bOnBox = m_model.IsFolder(id) && pt.x() >= nBoxLeft && pt.x() < nBoxLeft + kIndent;
    return {id, bOnBox};
}

TreeItemId CTreeCtrlEx::HitTest(QPoint pt) const { return HitAt(pt).id; }

// Expands every ancestor first, which gives the item a row, so RowOf can be dereferenced. It then
// scrolls only as far as needed: row 12 with a page of 5 and top 3 makes 8 the top, so row 12 is
// the last row shown.
bool CTreeCtrlEx::EnsureVisible(TreeItemId id) {
    if (!m_model.Contains(id)) return false;
    for (TreeItemId at = m_model.Parent(id); at != kNoTreeItem; at = m_model.Parent(at)) {
        m_model.SetExpanded(at, true);
    }
    RowsChanged();
    const std::size_t nRow = *m_model.RowOf(id);
    const std::size_t nTop = GetTopRow();
    const std::size_t nPage = GetPageRows();
    if (nRow < nTop) {
        ScrollToRow(nRow);
    } else if (nRow >= nTop + nPage) {
        ScrollToRow(nRow + 1 - nPage);
    }
    return true;
}

void CTreeCtrlEx::ScrollToRow(std::size_t nRow) {
    // Unlike RowsChanged, this syncs the bar at once, and the row under a still pointer becomes
    // hot.
    m_nTopRow = std::min(nRow, MaxTopRow());
    SyncScrollBar();
    UpdateHotFromPointer();
    update();
}

void CTreeCtrlEx::RowsChanged() {
    // Defers the scroll bar work to the next paint, so many insertions cost one sync.
    m_bScrollBarStale = true;
    update();
}

void CTreeCtrlEx::SyncScrollBar() {
    m_bScrollBarStale = false;
    m_nTopRow = GetTopRow();
    // Blocked so that setValue does not come back through the valueChanged lambda.
    const QSignalBlocker quiet(m_pScrollBar);
    m_pScrollBar->setRange(0, int(MaxTopRow()));
    m_pScrollBar->setPageStep(int(GetPageRows()));
    m_pScrollBar->setValue(int(m_nTopRow));
    m_pScrollBar->setGeometry(width() - 1 - kScrollBarWidth, 1, kScrollBarWidth, std::max(height() - 2, 0));
    m_pScrollBar->setVisible(HasScrollBar());
}

void CTreeCtrlEx::resizeEvent(QResizeEvent* pEvent) {
    CVxWnd::resizeEvent(pEvent);
    // A new height changes the page size, and with it the bar's range and visibility.
    RowsChanged();
}

// ---- input ------------------------------------------------------------------------------

void CTreeCtrlEx::Notify(std::uint32_t msg, TreeItemId id) {
    if (CVxWnd* pParent = GetParentWnd()) {
        // Posted rather than sent, so the parent acts after this handler returns; wParam carries
        // the control id and lParam the item id.
        pParent->PostMessage(msg, std::uintptr_t(GetDlgCtrlID()), std::intptr_t(id));
    }
}

void CTreeCtrlEx::SetHot(TreeItemId id) {
    if (m_hot == id) return;
    m_hot = id;
    update();
}

void CTreeCtrlEx::UpdateHotFromPointer() {
    // After a scroll the pointer may rest on another row; nothing happens while the pointer is
    // outside the control.
    if (m_pointer) SetHot(HitTest(*m_pointer));
}

void CTreeCtrlEx::SelectByUser(TreeItemId id, bool bScrollIntoView) {
    // Repeating the current selection neither scrolls nor notifies.
    if (id == m_selected) return;
    SelectItem(id);
    if (bScrollIntoView && id != kNoTreeItem) EnsureVisible(id);
    Notify(WM_TREE_ITEM_CLICK, id);
}

void CTreeCtrlEx::OnLeftDown(QPoint pt) {
    setFocus(Qt::MouseFocusReason);
    const Hit hit = HitAt(pt);
    // A click on the folder box opens or closes the folder without changing the selection; a click
    // anywhere else, empty space included, selects the item hit, or none.
    if (hit.bOnFolderBox) {
        Toggle(hit.id);
        return;
    }
    SelectByUser(hit.id, false);
}

void CTreeCtrlEx::OnLeftDoubleClick(QPoint pt) {
    const TreeItemId id = HitTest(pt);
    if (m_model.IsFolder(id)) Toggle(id);
    // Notifies even when no item was hit, with kNoTreeItem as the id.
    Notify(WM_TREE_ITEM_DBLCLK, id);
}

void CTreeCtrlEx::OnRightUp(QPoint pt) {
    const TreeItemId id = HitTest(pt);
    // The item under the pointer, or none, becomes the selection before the parent is told, so a
    // context menu can act on it.
    SelectItem(id);
    Notify(WM_TREE_ITEM_RCLICK, id);
}

void CTreeCtrlEx::OnWheel(int nDelta) {
    // Partial deltas from fine-grained wheels are kept until they add up to a notch of 120: 60 and
    // then 60 make one notch with nothing left over. Division truncates towards zero, so -60 stays
    // as a rest of -60.
    m_nWheelRest += nDelta;
    const int nNotches = m_nWheelRest / 120;
    m_nWheelRest -= nNotches * 120;
    if (nNotches == 0) return;
    // Away from the user (a positive distance) scrolls up.
    const long long nTop = (long long)GetTopRow() - (long long)nNotches * kWheelRows;
    ScrollToRow(std::size_t(std::max(nTop, 0LL)));
}

std::optional<std::size_t> CTreeCtrlEx::TargetRow(std::uint32_t nVk) const {
    const std::size_t nRows = m_model.RowCount();
    // An empty list has no target. Without a selection, End goes to the last row and every other
    // key to the first. Page moves are clamped: Page Up from row 7 with a page of 5 goes to row 2,
    // and from row 3 to row 0.
    if (nRows == 0) return std::nullopt;
    const std::size_t nLast = nRows - 1;
    const std::optional<std::size_t> nCurrent = m_model.RowOf(m_selected);
    if (!nCurrent) return nVk == VK_END ? nLast : 0;
    const std::size_t nPage = GetPageRows();
    switch (nVk) {
    case VK_UP: return *nCurrent > 0 ? *nCurrent - 1 : 0;
    case VK_DOWN: return std::min(*nCurrent + 1, nLast);
    case VK_PRIOR: return *nCurrent > nPage ? *nCurrent - nPage : 0;
    case VK_NEXT: return std::min(*nCurrent + nPage, nLast);
    case VK_HOME: return 0;
    default: return nLast;  // VK_END
    }
}

bool CTreeCtrlEx::OnKeyDown(std::uint32_t nVk) {
    // Returning true marks the key as used, so WindowProc does not pass it on. Left collapses an
    // open item or else moves to its parent; Right opens a closed folder or else moves to the
    // first child of an open item.
    switch (nVk) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
        if (const std::optional<std::size_t> nRow = TargetRow(nVk)) {
            SelectByUser(m_model.ItemAtRow(*nRow), true);
        }
        return true;
    case VK_LEFT:
        if (IsExpanded(m_selected)) {
            Expand(m_selected, false);
        } else if (const TreeItemId parent = m_model.Parent(m_selected); parent != kNoTreeItem) {
            SelectByUser(parent, true);
        }
        return true;
    case VK_RIGHT:
        if (m_model.IsFolder(m_selected) && !IsExpanded(m_selected)) {
            Expand(m_selected, true);
        } else if (const auto& children = m_model.Children(m_selected);
                   IsExpanded(m_selected) && !children.empty()) {
            SelectByUser(children.front(), true);
        }
        return true;
    case VK_DELETE:
        return true;  // acted on when released
    default:
        return false;
    }
}

std::intptr_t CTreeCtrlEx::WindowProc(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // Mouse position from lParam; it is computed for every message but read only by the mouse
    // ones.
    const QPoint pt(ParamX(lParam), ParamY(lParam));
    switch (msg) {
    case WM_ERASEBKGND:
        // OnPaint covers the whole control, so the background erase is skipped.
        return 1;
    case WM_MOUSEMOVE:
        m_pointer = pt;
        SetHot(HitTest(pt));
        return 0;
    case WM_MOUSELEAVE:
        m_pointer.reset();
        SetHot(kNoTreeItem);
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel distance is the signed high word of wParam.
        OnWheel(std::int16_t(HiWord(wParam)));
        return 0;
    case WM_LBUTTONDOWN:
        // Button actions are ignored while the mouse is turned off, so the focus is not taken
        // either.
        if (m_bMouseEnabled) OnLeftDown(pt);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (m_bMouseEnabled) OnLeftDoubleClick(pt);
        return 0;
    case WM_RBUTTONUP:
        if (m_bMouseEnabled) OnRightUp(pt);
        return 0;
    case WM_LBUTTONUP:
    // The other buttons are consumed, so the base window procedure does not act on them.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return 0;
    case WM_KEYDOWN:
        if (OnKeyDown(std::uint32_t(wParam))) return 0;
        break;
    case WM_KEYUP:
        if (wParam == VK_DELETE) {
            Notify(WM_TREE_DELETE_KEY, m_selected);
            return 0;
        }
        break;
    default:
        break;
    }
    return CVxWnd::WindowProc(msg, wParam, lParam);
}

bool CTreeCtrlEx::event(QEvent* pEvent) {
    // Qt's tool-tip request is answered per row instead of with a fixed widget tip.
    if (pEvent->type() == QEvent::ToolTip) {
        const auto* pHelp = static_cast<QHelpEvent*>(pEvent);
        ShowTip(pHelp->pos(), pHelp->globalPos());
        return true;
    }
    return CVxWnd::event(pEvent);
}

void CTreeCtrlEx::ShowTip(QPoint pt, QPoint globalPt) {
    const TreeItemId id = HitTest(pt);
    const TreeItemInfo* pInfo = m_model.Find(id);
    // Only labels longer than kTipLength get a tip; hovering any other row hides a tip already
    // shown.
    if (!pInfo || pInfo->label.size() <= std::size_t(kTipLength)) {
        QToolTip::hideText();
        return;
    }
    // The tip goes when the pointer leaves the row it belongs to.
    QToolTip::showText(globalPt, ToQString(pInfo->label), this, GetItemRect(id));
}

// ---- painting ---------------------------------------------------------------------------

void CTreeCtrlEx::OnPaint(QPainter& dc) {
    // Syncing first makes GetTopRow, the row rectangles and the bar agree for this paint.
    if (m_bScrollBarStale) SyncScrollBar();
    const CSkin& skin = CSkin::Instance();
    // With list transparency on and a cut parent background, the parent's image shows through;
    // otherwise the list colour is filled at kFillAlpha.
    if (skin.ListTransparency() != 0 && !m_background.isNull()) {
        dc.drawImage(QPoint(0, 0), m_background);
    } else {
        dc.fillRect(rect(), WithAlpha(skin.ListBackground(), kFillAlpha));
    }

    dc.setFont(m_font);
    const std::size_t nTop = GetTopRow();
    // Rounds up to include a partly visible last row: a height of 100 with 24-pixel rows draws 5
    // rows.
    const std::size_t nInView = std::size_t((height() + m_nItemHeight - 1) / m_nItemHeight);
    const std::size_t nEnd = std::min(m_model.RowCount(), nTop + nInView);
    for (std::size_t nRow = nTop; nRow < nEnd; ++nRow) {
        DrawRow(dc, nRow);
    }

    // The frame is drawn last, so row fills cannot cover it.
    dc.setPen(CSkin::Color(kFrameColor));
    dc.setBrush(Qt::NoBrush);
    dc.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CTreeCtrlEx::DrawRow(QPainter& dc, std::size_t nRow) const {
    const CSkin& skin = CSkin::Instance();
    const TreeItemId id = m_model.ItemAtRow(nRow);
    // nRow must be below RowCount, because the item found for it is dereferenced directly.
    const TreeItemInfo& info = *m_model.Find(id);
    const QRect rcRow = RowRect(nRow);
    const bool bSelected = id == m_selected;
    // Selection takes precedence over hot; both use the item fill, the hot row at kHotFillAlpha.
    if (bSelected) {
        dc.fillRect(rcRow, WithAlpha(skin.ListItemFill(), kFillAlpha));
    } else if (id == m_hot) {
        dc.fillRect(rcRow, WithAlpha(skin.ListItemFill(), kHotFillAlpha));
    }

    const int nBoxLeft = m_model.Depth(id) * kIndent;
    if (info.nType == kItemFolder) {
        const QImage& folder = info.bExpanded ? m_open : m_closed;
        if (!folder.isNull()) {
            const QRect box(nBoxLeft, rcRow.top(), kIndent, rcRow.height());
            dc.drawImage(FitInto(folder.size(), box), folder);
        }
    }
    const int nIconLeft = nBoxLeft + kIndent;
    if (!info.icon.isNull()) {
        const int nIconHeight = std::min(m_nItemHeight, kIconColumn);
        const QRect column(nIconLeft, rcRow.top() + (rcRow.height() - nIconHeight) / 2, kIconColumn,
                           nIconHeight);
        // The icon is first scaled to the column size, keeping its aspect, which may enlarge it,
        // and is then centred in the column.
        const QRect target = FitInto(info.icon.size().scaled(column.size(), Qt::KeepAspectRatio), column);
        dc.save();
        dc.setRenderHint(QPainter::SmoothPixmapTransform);
        dc.drawImage(target, info.icon);
        dc.restore();
    }

    const TextColors colors = skin.ListText();
    dc.setPen(CSkin::Color(bSelected ? colors.down : colors.normal));
    // The text starts after the folder slot, the icon column and kTextIndent, and ends
    // kTextRightGap before the row's right edge; a deep row can leave no width, and then no text
    // is drawn.
    const QRect rcText(QPoint(nIconLeft + kIconColumn + kTextIndent, rcRow.top()),
                       QPoint(rcRow.right() - kTextRightGap, rcRow.bottom()));
    if (rcText.width() > 0) {
        DrawTextFormatted(dc, info.label, rcText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_LEFT);
    }
}

}  // namespace pexon
