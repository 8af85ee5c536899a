/*
 * Keeps the macro library as a tree under an invisible root that is marked as a folder. InsertItem
 * appends each new item to its parent's owning child list and records the parent pointer, so
 * deleting an item destroys everything inside it. The selection is a plain pointer, so each delete
 * first clears it when it lies in the part being removed. The ForEach walks visit parents before
 * their children and back CountItems.
 */
#include "macro/MacroTree.h"

#include "platform/Text.h"

namespace pexon {

CMacroTree::CMacroTree() { m_root.data.nType = kItemFolder; }

// A null parent means the root. The child list is built owning and the item is never null, so
// AddTail always returns a node. The returned pointer stays valid until the item or one of its
// ancestors is deleted.
CTreeItem* CMacroTree::InsertItem(CTreeItem* parent, std::u16string label, ItemType type, uint32_t value,
                                  std::filesystem::path icon) {
    if (!parent) parent = &m_root;
    auto item = std::make_unique<CTreeItem>();
    item->data.label = std::move(label);
    item->data.nType = type;
    item->data.value = value;
    item->data.icon = std::move(icon);
    item->m_pParent = parent;
    return parent->m_children.AddTail(std::move(item))->Data();
}

void CMacroTree::DeleteItem(CTreeItem* item) {
    // The root is never removed; DeleteAllItems empties it through DeleteChildren instead.
    if (!item || IsRoot(item) || !item->m_pParent) return;
    // This check has to come before Remove, which destroys the subtree and would leave m_pSelected
    // dangling.
    if (m_pSelected && IsInside(m_pSelected, item)) m_pSelected = nullptr;
    item->m_pParent->m_children.Remove(item);
}

void CMacroTree::DeleteChildren(CTreeItem* item) {
    if (!item) return;
    // The item itself survives here, so a selection on it is kept and only a selection strictly
    // inside it is cleared.
    if (m_pSelected && m_pSelected != item && IsInside(m_pSelected, item)) m_pSelected = nullptr;
    item->m_children.RemoveAll();
}

CTreeItem* CMacroTree::FindChild(const CTreeItem* parent, std::u16string_view label) const {
    if (!parent) parent = &m_root;
    // Returns the first match in list order, so "Work" is found when asked for "work".
    return parent->m_children.Find([label](const CTreeItem& c) { return EqualsNoCase(c.data.label, label); });
}

int CMacroTree::FolderAncestors(const CTreeItem* item) {
    int n = 0;
    // The walk starts at the parent and stops before the root, so neither the item nor the root
    // counts. For a macro in A/B, where A is top-level, the walk sees B and then A, which gives 2.
    for (const CTreeItem* p = item ? item->m_pParent : nullptr; p && p->m_pParent; p = p->m_pParent) {
        if (p->IsFolder()) ++n;
    }
    return n;
}

bool CMacroTree::IsInside(const CTreeItem* item, const CTreeItem* ancestor) {
    // The item itself is checked first, so IsInside(x, x) is true.
    for (const CTreeItem* p = item; p; p = p->m_pParent) {
        if (p == ancestor) return true;
    }
    return false;
}

size_t CMacroTree::CountItems() const {
    size_t n = 0;
    ForEach(&m_root, [&n](const CTreeItem&) { ++n; });
    // The walk visits the root as well, so an empty tree counts 1 and returns 0.
    return n - 1;  // not the root
}

void CMacroTree::ForEach(CTreeItem* item, const std::function<void(CTreeItem&)>& visit) {
    if (!item) return;
    visit(*item);
    for (CTreeItem& child : item->m_children) ForEach(&child, visit);
}

void CMacroTree::ForEach(const CTreeItem* item, const std::function<void(const CTreeItem&)>& visit) {
    if (!item) return;
    visit(*item);
    for (const CTreeItem& child : item->m_children) ForEach(&child, visit);
}

}  // namespace pexon
