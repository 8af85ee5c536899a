/*
 * Mirrors the library's CMacroTree in the control and keeps two maps between row ids and library
 * items for ItemOf and IdOf. The maps hold only until the next Rebuild, which clears and refills
 * them together with the control. TakeSelection and TakeExpansion copy the control's state back
 * into the library's tree before an operation, so the Rebuild after it can restore that state.
 */
#include "ui/macro/LibraryTreeView.h"

#include "macro/MacroTree.h"
#include "ui/controls/TreeCtrlEx.h"

#include <QString>

namespace pexon {

void CLibraryTreeView::Rebuild() {
    m_ctrl.DeleteAllItems();
    m_items.clear();
    m_ids.clear();
    // Parents are visited before their children, so each parent's id is known in time.
    CMacroTree::ForEach(m_tree.Root(), [this](CTreeItem& item) {
        // The root has no row of its own.
        if (m_tree.IsRoot(&item)) return;
        const auto parent = m_ids.find(item.Parent());
        // The root's children find no parent in m_ids, so they go in at the top level.
        const TreeItemId parentId = parent == m_ids.end() ? kNoTreeItem : parent->second;
        const TreeItemId id = m_ctrl.InsertItem(parentId, TreeItemInfo{.label = item.data.label,
                                                                       .icon = Icon(item.data.icon),
                                                                       .value = item.data.value,
                                                                       .nType = item.data.nType,
                                                                       .bExpanded = item.data.bExpanded});
        if (id == kNoTreeItem) return;  // nested deeper than the control shows
        m_items.emplace(id, &item);
        m_ids.emplace(&item, id);
    });
    // The library's selection is restored; an item without a row gives kNoTreeItem, which clears
    // the control's selection.
    const TreeItemId selected = IdOf(m_tree.GetSelectedItem());
    m_ctrl.SelectItem(selected);
    if (selected != kNoTreeItem) m_ctrl.EnsureVisible(selected);
}

CTreeItem* CLibraryTreeView::ItemOf(TreeItemId id) const {
    const auto it = m_items.find(id);
    return it == m_items.end() ? nullptr : it->second;
}

TreeItemId CLibraryTreeView::IdOf(const CTreeItem* item) const {
    const auto it = m_ids.find(item);
    return it == m_ids.end() ? kNoTreeItem : it->second;
}

CTreeItem* CLibraryTreeView::TakeSelection() {
    CTreeItem* item = ItemOf(m_ctrl.GetSelectedItem());
    m_tree.SelectItem(item);
    return item;
}

void CLibraryTreeView::TakeExpansion() {
    for (const auto& [id, item] : m_items) {
        // Only folders keep an open state.
        if (item->IsFolder()) item->data.bExpanded = m_ctrl.IsExpanded(id);
    }
}

const QImage& CLibraryTreeView::Icon(const std::filesystem::path& path) {
    auto it = m_icons.find(path);
    if (it == m_icons.end()) {
        QImage image;
        // Each path is loaded once and cached; an empty path or a failed load caches a null image.
        if (!path.empty()) image.load(QString::fromStdString(path.string()));
        it = m_icons.emplace(path, std::move(image)).first;
    }
    return it->second;
}

}  // namespace pexon
