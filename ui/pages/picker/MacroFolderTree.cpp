/*
 * Builds the picker's macro tree from a fresh walk of the macro folder on disk.
 * FillMacroFolderTree walks into a local CMacroTree with folders on, then TreeFiller copies that
 * tree into the control. Folders are always copied, their contents only with MacroDir, and a file
 * only when the macro list holds its id. SelectedMacroId reads back the value of a selected macro
 * item.
 */
#include "ui/pages/picker/MacroFolderTree.h"

#include "keys/KeyEntry.h"
#include "macro/MacroLoader.h"
#include "macro/MacroSettings.h"
#include "ui/controls/Skin.h"
#include "ui/controls/TreeCtrlEx.h"

namespace pexon {
namespace {

struct TreeFiller {
    CTreeCtrlEx& ctrl;
    const MacroList& macros;
    bool bFolderContents = false;
    int nMacros = 0;

    void AddChildren(const CTreeItem& from, TreeItemId parent) {
        for (const CTreeItem& item : from.Children()) {
            if (item.IsFolder()) {
                const TreeItemId id = ctrl.InsertItem(
                    parent, {.label = item.data.label, .icon = CSkin::ImageFile(item.data.icon), .nType = kItemFolder});
                // When the control refuses a folder, none of that folder's contents are inserted.
                if (id != kNoTreeItem && bFolderContents) AddChildren(item, id);
            } else if (macros.FindById(item.data.value)) {
                // nMacros counts only the macros the control accepted, and FillMacroFolderTree
                // returns that count.
                if (ctrl.InsertItem(parent, {.label = item.data.label, .value = item.data.value}) != kNoTreeItem) ++nMacros;
            }
        }
    }
};

}  // namespace

int FillMacroFolderTree(CTreeCtrlEx& ctrl, const MacroList& macros) {
    ctrl.DeleteAllItems();
    // The library's walk with its folders always on: the folders are shown either way, their
    // contents only with MacroDir (the macro list holds none of them otherwise).
    CMacroTree disk;
    MacroWalk walk;
    walk.pTree = &disk;
    walk.mask = MacroMouseKeyMask();
    walk.bFolders = true;
    walk.Walk(MacroFolder(), disk.Root());
    TreeFiller filler{ctrl, macros, MacroDirEnabled()};
    filler.AddChildren(*disk.Root(), kNoTreeItem);
    return filler.nMacros;
}

std::optional<std::uint32_t> SelectedMacroId(const CTreeCtrlEx& ctrl) {
    const std::optional<TreeItemInfo> item = ctrl.GetItem(ctrl.GetSelectedItem());
    if (!item || item->nType != kItemMacro) return std::nullopt;
    return ValueOf(item->value);
}

}  // namespace pexon
