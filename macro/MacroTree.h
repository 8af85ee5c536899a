// The library tree as data: folders and macros with their labels, the macro ids they stand
// for, their icons and whether they are shown open. The macro editor and the choosers draw
// it; the library operations change it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/MyList.h"

namespace pexon {

enum ItemType : uint8_t {
    kItemMacro = 1,   // a macro (or, in the event list, a line)
    kItemFolder = 2,  // a folder
};

// Folders nest at most this deep: a folder with 5 folder ancestors takes no sub-folder.
constexpr int kMaxFolderDepth = 5;

struct TreeItemData {
    std::u16string label;
    ItemType nType = kItemMacro;
    uint32_t value = 0;           // the macro's dwMacroId; 0 for a folder
    std::filesystem::path icon;   // image shown before the label; empty for none
    bool bExpanded = false;       // a folder shown open
    int nTextIndent = 5;          // pixels between the icon column and the label
};

class CTreeItem {
public:
    TreeItemData data;

    bool IsFolder() const { return data.nType == kItemFolder; }
    bool IsMacro() const { return data.nType == kItemMacro; }
    // nullptr for the tree's invisible root.
    CTreeItem* Parent() const { return m_pParent; }
    const CMyList<CTreeItem>& Children() const { return m_children; }
    CMyList<CTreeItem>& Children() { return m_children; }
    bool HasChildren() const { return !m_children.IsEmpty(); }

private:
    friend class CMacroTree;
    CTreeItem* m_pParent = nullptr;
    CMyList<CTreeItem> m_children{true};
};

class CMacroTree {
public:
    CMacroTree();
    CMacroTree(const CMacroTree&) = delete;
    CMacroTree& operator=(const CMacroTree&) = delete;

    // The invisible root: its children are the top-level items. It is never selected.
    CTreeItem* Root() { return &m_root; }
    const CTreeItem* Root() const { return &m_root; }
    bool IsRoot(const CTreeItem* item) const { return item == &m_root; }

    // Appends an item under `parent` (nullptr = the root) and returns it.
    CTreeItem* InsertItem(CTreeItem* parent, std::u16string label, ItemType type, uint32_t value = 0,
                          std::filesystem::path icon = {});
    // Removes the item with everything inside it; a selection inside goes too.
    void DeleteItem(CTreeItem* item);
    void DeleteChildren(CTreeItem* item);
    void DeleteAllItems() { DeleteChildren(&m_root); }

    CTreeItem* GetSelectedItem() const { return m_pSelected; }
    // nullptr clears the selection.
    void SelectItem(CTreeItem* item) { m_pSelected = IsRoot(item) ? nullptr : item; }

    // The child of `parent` (nullptr = root) whose label equals `label` without regard to case.
    CTreeItem* FindChild(const CTreeItem* parent, std::u16string_view label) const;
    // How many folders lie above the item (a top-level item has 0).
    static int FolderAncestors(const CTreeItem* item);
    // Whether `item` is `ancestor` or lies inside it.
    static bool IsInside(const CTreeItem* item, const CTreeItem* ancestor);
    size_t CountItems() const;

    // Visits `item` and everything inside it, parents before children.
    static void ForEach(CTreeItem* item, const std::function<void(CTreeItem&)>& visit);
    static void ForEach(const CTreeItem* item, const std::function<void(const CTreeItem&)>& visit);

private:
    CTreeItem m_root;
    CTreeItem* m_pSelected = nullptr;
};

}  // namespace pexon
