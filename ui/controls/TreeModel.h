// CTreeModel: the items of a skinned tree (folders and lines with their labels, icons and
// values) and the rows they show as, in order. Items are named by ids that are never reused
// while the model lives, so an id kept across a library operation either still names its
// item or is simply not found; nothing outside the model holds a pointer into it.
//
// The rows (the items whose folders above are all open, parents before children) are
// worked out again on the first look after a change, so filling a tree of thousands of
// items costs one pass, and looking at row r costs nothing.
#pragma once

#include "macro/MacroTree.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace pexon {

using TreeItemId = std::uint64_t;
// No item; as a parent, the invisible root whose children are the top-level items.
inline constexpr TreeItemId kNoTreeItem = 0;

// What an item shows and carries.
struct TreeItemInfo {
    std::u16string label;
    QImage icon;                 // drawn in the icon column; null for none
    std::uint32_t value = 0;     // library: the macro's dwMacroId (0 for a folder); event
                                 // list: the key code or the pause in ms
    std::uint8_t nKind = 0;      // event list: EventKind 0 release, 1 press, 2 delay
    ItemType nType = kItemMacro;  // a line (macro, event, device) or a folder
    bool bExpanded = false;      // a folder shown open
};

class CTreeModel {
public:
    // Levels of folders above a folder at most (a folder nests at most six deep); items
    // inside the deepest folder are still taken.
    static constexpr int kMaxFolderAncestors = kMaxFolderDepth;

    // Appends an item to parent's children (kNoTreeItem = the root), or puts it right
    // after the child `after` (kNoTreeItem = first). kNoTreeItem when the parent is not a
    // folder or is unknown, `after` is not a child of it, or a folder would nest too deep.
    TreeItemId Insert(TreeItemId parent, TreeItemInfo info);
    TreeItemId InsertAfter(TreeItemId parent, TreeItemId after, TreeItemInfo info);
    // Removes the item with everything inside it; false for an unknown id.
    bool Remove(TreeItemId id);
    void Clear();

    bool Contains(TreeItemId id) const { return m_nodes.count(id) != 0; }
    std::size_t Count() const { return m_nodes.size(); }
    // Null for an unknown id; the pointer is good until the next change of the model.
    const TreeItemInfo* Find(TreeItemId id) const;
    bool SetLabel(TreeItemId id, std::u16string label);
    bool SetIcon(TreeItemId id, QImage icon);
    bool SetValue(TreeItemId id, std::uint32_t value);
    bool SetKind(TreeItemId id, std::uint8_t nKind);
    // Opens or closes a folder; false for an unknown id or a line.
    bool SetExpanded(TreeItemId id, bool bExpanded);
    bool IsFolder(TreeItemId id) const;

    TreeItemId Parent(TreeItemId id) const;  // kNoTreeItem for a top-level or unknown item
    // The children of parent in order (kNoTreeItem = the top-level items).
    const std::vector<TreeItemId>& Children(TreeItemId parent) const;
    TreeItemId NextSibling(TreeItemId id) const;
    TreeItemId PrevSibling(TreeItemId id) const;
    // Levels above the item: 0 at the top.
    int Depth(TreeItemId id) const;
    // Whether id is `ancestor` or lies inside it.
    bool IsInside(TreeItemId id, TreeItemId ancestor) const;

    // ---- rows ----
    std::size_t RowCount() const { return Rows().size(); }
    TreeItemId ItemAtRow(std::size_t nRow) const;
    // The row of a shown item; nothing when the item is unknown or inside a closed folder.
    std::optional<std::size_t> RowOf(TreeItemId id) const;

private:
    struct Node {
        TreeItemInfo info;
        TreeItemId parent = kNoTreeItem;
        std::vector<TreeItemId> children;
        int nDepth = 0;
    };

    Node* NodeOf(TreeItemId id);
    const Node* NodeOf(TreeItemId id) const;
    int FolderAncestors(TreeItemId parent) const;
    std::vector<TreeItemId>* ChildListOf(TreeItemId parent);
    const std::vector<TreeItemId>& Rows() const;
    void RowsChanged() { m_bRowsStale = true; }

    std::unordered_map<TreeItemId, Node> m_nodes;
    std::vector<TreeItemId> m_topLevel;
    TreeItemId m_nextId = 1;
    mutable std::vector<TreeItemId> m_rows;
    mutable std::unordered_map<TreeItemId, std::size_t> m_rowOf;
    mutable bool m_bRowsStale = false;
};

}  // namespace pexon
