/*
 * Keeps the tree's items in a map from id to node: each node holds its parent, its ordered child
 * ids and its depth, and the top-level ids live in a separate list. Inserting, removing, clearing
 * and opening or closing a folder only mark the row cache stale. Rows rebuilds the shown order and
 * the id-to-row map on the next look, and ItemAtRow, RowOf and RowCount all pass through it. Ids
 * come from a counter that only advances when an insert succeeds, so a removed id is never handed
 * out again. Setting a label, icon, value or kind leaves the rows as they are.
 */
#include "ui/controls/TreeModel.h"

#include <algorithm>
#include <utility>

namespace pexon {

namespace {

// An empty list that Children can return by reference for an unknown parent.
const std::vector<TreeItemId> kNoChildren;

}  // namespace

CTreeModel::Node* CTreeModel::NodeOf(TreeItemId id) {
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : &found->second;
}

const CTreeModel::Node* CTreeModel::NodeOf(TreeItemId id) const {
    const auto found = m_nodes.find(id);
    return found == m_nodes.end() ? nullptr : &found->second;
}

std::vector<TreeItemId>* CTreeModel::ChildListOf(TreeItemId parent) {
    if (parent == kNoTreeItem) return &m_topLevel;
    Node* pNode = NodeOf(parent);
    // Lines have no child list, so nothing can be inserted under a line; Remove reaches the
    // parent's list through this same call.
    return pNode && pNode->info.nType == kItemFolder ? &pNode->children : nullptr;
}

int CTreeModel::FolderAncestors(TreeItemId parent) const {
    int nCount = 0;
    // Counts parent itself and every item above it. Id 0 is never in the map, so kNoTreeItem gives
    // 0 and a top-level folder as parent gives 1.
    for (const Node* pNode = NodeOf(parent); pNode; pNode = NodeOf(pNode->parent)) {
        ++nCount;
    }
    return nCount;
}

TreeItemId CTreeModel::Insert(TreeItemId parent, TreeItemInfo info) {
    const std::vector<TreeItemId>* pSiblings = ChildListOf(parent);
    // An empty or unknown child list leaves last as kNoTreeItem; for an unknown parent InsertAfter
    // then fails on its own null check.
    const TreeItemId last = pSiblings && !pSiblings->empty() ? pSiblings->back() : kNoTreeItem;
    return InsertAfter(parent, last, std::move(info));
}

TreeItemId CTreeModel::InsertAfter(TreeItemId parent, TreeItemId after, TreeItemInfo info) {
    std::vector<TreeItemId>* pSiblings = ChildListOf(parent);
    if (!pSiblings) return kNoTreeItem;
    // Every ancestor of a child is a folder, so the parent's chain counts the folders above.
    if (info.nType == kItemFolder && FolderAncestors(parent) > kMaxFolderAncestors) {
        return kNoTreeItem;
    }
    auto at = pSiblings->begin();
    // With siblings [4, 7, 9] and after = 7, at ends on 9 and the new id lands between 7 and 9. An
    // `after` not in the list fails here, before an id is spent.
    if (after != kNoTreeItem) {
        at = std::find(pSiblings->begin(), pSiblings->end(), after);
        if (at == pSiblings->end()) return kNoTreeItem;
        ++at;
    }
    const TreeItemId id = m_nextId++;
    pSiblings->insert(at, id);
    Node node;
    node.info = std::move(info);
    node.parent = parent;
    // Depth is stored once at insert; no shown method moves an item to another parent, so it stays
    // right.
    node.nDepth = parent == kNoTreeItem ? 0 : NodeOf(parent)->nDepth + 1;
    m_nodes.emplace(id, std::move(node));
    RowsChanged();
    return id;
}

bool CTreeModel::Remove(TreeItemId id) {
    Node* pNode = NodeOf(id);
    if (!pNode) return false;
    std::vector<TreeItemId>* pSiblings = ChildListOf(pNode->parent);
    // The parent's list took this id at insert, so find does not return end here.
    pSiblings->erase(std::find(pSiblings->begin(), pSiblings->end(), id));
    // The subtree, without recursion: each removed folder hands on its children.
    std::vector<TreeItemId> doomed{id};
    while (!doomed.empty()) {
        const TreeItemId next = doomed.back();
        doomed.pop_back();
        const auto found = m_nodes.find(next);
        // The children are queued before the node is erased, because erasing frees the vector they
        // are copied from.
        doomed.insert(doomed.end(), found->second.children.begin(), found->second.children.end());
        m_nodes.erase(found);
    }
    RowsChanged();
    return true;
}

void CTreeModel::Clear() {
    m_nodes.clear();
    m_topLevel.clear();
    RowsChanged();
}

const TreeItemInfo* CTreeModel::Find(TreeItemId id) const {
    const Node* pNode = NodeOf(id);
    return pNode ? &pNode->info : nullptr;
}

bool CTreeModel::SetLabel(TreeItemId id, std::u16string label) {
    Node* pNode = NodeOf(id);
    if (!pNode) return false;
    pNode->info.label = std::move(label);
    return true;
}

bool CTreeModel::SetIcon(TreeItemId id, QImage icon) {
    Node* pNode = NodeOf(id);
    if (!pNode) return false;
    pNode->info.icon = std::move(icon);
    return true;
}

bool CTreeModel::SetValue(TreeItemId id, std::uint32_t value) {
    Node* pNode = NodeOf(id);
    if (!pNode) return false;
    pNode->info.value = value;
    return true;
}

bool CTreeModel::SetKind(TreeItemId id, std::uint8_t nKind) {
    Node* pNode = NodeOf(id);
    if (!pNode) return false;
    pNode->info.nKind = nKind;
    return true;
}

bool CTreeModel::SetExpanded(TreeItemId id, bool bExpanded) {
    Node* pNode = NodeOf(id);
    if (!pNode || pNode->info.nType != kItemFolder) return false;
    if (pNode->info.bExpanded != bExpanded) {
        pNode->info.bExpanded = bExpanded;
        RowsChanged();
    }
    return true;
}

bool CTreeModel::IsFolder(TreeItemId id) const {
    const Node* pNode = NodeOf(id);
    return pNode && pNode->info.nType == kItemFolder;
}

TreeItemId CTreeModel::Parent(TreeItemId id) const {
    const Node* pNode = NodeOf(id);
    return pNode ? pNode->parent : kNoTreeItem;
}

const std::vector<TreeItemId>& CTreeModel::Children(TreeItemId parent) const {
    if (parent == kNoTreeItem) return m_topLevel;
    const Node* pNode = NodeOf(parent);
    return pNode ? pNode->children : kNoChildren;
}

TreeItemId CTreeModel::NextSibling(TreeItemId id) const {
    // Contains ensures the id is in its parent's list, so find below does not reach end.
    if (!Contains(id)) return kNoTreeItem;
    const std::vector<TreeItemId>& siblings = Children(Parent(id));
    const auto at = std::find(siblings.begin(), siblings.end(), id);
    return at + 1 == siblings.end() ? kNoTreeItem : *(at + 1);
}

TreeItemId CTreeModel::PrevSibling(TreeItemId id) const {
    if (!Contains(id)) return kNoTreeItem;
    const std::vector<TreeItemId>& siblings = Children(Parent(id));
    const auto at = std::find(siblings.begin(), siblings.end(), id);
    return at == siblings.begin() ? kNoTreeItem : *(at - 1);
}

int CTreeModel::Depth(TreeItemId id) const {
    const Node* pNode = NodeOf(id);
    return pNode ? pNode->nDepth : 0;
}

bool CTreeModel::IsInside(TreeItemId id, TreeItemId ancestor) const {
    for (TreeItemId at = id; at != kNoTreeItem; at = Parent(at)) {
        if (at == ancestor) return true;
    }
    return false;
}

const std::vector<TreeItemId>& CTreeModel::Rows() const {
    // Rows is const but rebuilds the mutable cache. It fills m_rowOf in the same pass, so RowOf
    // needs no search.
    if (!m_bRowsStale) return m_rows;
    m_rows.clear();
    m_rowOf.clear();
    // Depth first, parents before children; a stack of (siblings, next index) per level.
    std::vector<std::pair<const std::vector<TreeItemId>*, std::size_t>> stack{{&m_topLevel, 0}};
    while (!stack.empty()) {
        auto& [pSiblings, nNext] = stack.back();
        if (nNext == pSiblings->size()) {
            stack.pop_back();
            continue;
        }
        const TreeItemId id = (*pSiblings)[nNext++];
        m_rowOf.emplace(id, m_rows.size());
        m_rows.push_back(id);
        const Node& node = m_nodes.at(id);
        // A closed folder's children get no rows, so RowOf gives nothing for an item inside it.
        if (node.info.bExpanded && !node.children.empty()) {
            stack.emplace_back(&node.children, 0);
        }
    }
    m_bRowsStale = false;
    return m_rows;
}

TreeItemId CTreeModel::ItemAtRow(std::size_t nRow) const {
    const std::vector<TreeItemId>& rows = Rows();
    return nRow < rows.size() ? rows[nRow] : kNoTreeItem;
}

std::optional<std::size_t> CTreeModel::RowOf(TreeItemId id) const {
    // Called for its side effect: a stale cache must be rebuilt before m_rowOf is read.
    Rows();
    const auto found = m_rowOf.find(id);
    if (found == m_rowOf.end()) return std::nullopt;
    return found->second;
}

}  // namespace pexon
