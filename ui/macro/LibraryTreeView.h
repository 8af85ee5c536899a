// The macro library's tree (CMacroTree, changed by the library operations) shown in a skinned
// tree control. The control is filled again from the library's tree after every operation;
// the library's tree keeps which folders are open and which item is selected, so the view
// comes back as the user left it.
#pragma once

#include <QImage>

#include <filesystem>
#include <map>
#include <unordered_map>

#include "ui/controls/TreeModel.h"

namespace pexon {

class CMacroTree;
class CTreeCtrlEx;
class CTreeItem;

class CLibraryTreeView {
public:
    CLibraryTreeView(CMacroTree& tree, CTreeCtrlEx& ctrl) : m_tree(tree), m_ctrl(ctrl) {}

    // Fills the control from the library's tree, with its open folders and its selection.
    void Rebuild();
    // The library item a row of the control stands for; nullptr for none or an unknown id.
    CTreeItem* ItemOf(TreeItemId id) const;
    TreeItemId IdOf(const CTreeItem* item) const;
    // The library's selection follows the control's (before an operation works on it).
    CTreeItem* TakeSelection();
    // Folders opened or closed in the control are remembered in the library's tree.
    void TakeExpansion();

private:
    const QImage& Icon(const std::filesystem::path& path);

    CMacroTree& m_tree;
    CTreeCtrlEx& m_ctrl;
    std::unordered_map<TreeItemId, CTreeItem*> m_items;
    std::unordered_map<const CTreeItem*, TreeItemId> m_ids;
    std::map<std::filesystem::path, QImage> m_icons;
};

}  // namespace pexon
