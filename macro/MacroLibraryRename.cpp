// Rename: a macro gets the new name in its record and file; a folder is moved on disk with
// its icon.
#include <sys/stat.h>

#include <cerrno>

#include "app/TextTable.h"
#include "macro/MacroFiles.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroSettings.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {

bool Exists(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

// Whether the folder or a folder inside it shows an icon.
bool ShowsIcon(const CTreeItem& folder) {
    bool shown = false;
    CMacroTree::ForEach(&folder, [&shown](const CTreeItem& item) {
        if (item.IsFolder() && !item.data.icon.empty() && Exists(item.data.icon)) shown = true;
    });
    return shown;
}

}  // namespace

bool CMacroLibrary::Rename(const std::optional<std::u16string>& typedName) {
    CTreeItem* item = m_tree.GetSelectedItem();
    if (!item || !typedName) return false;
    const LibraryEntry kind = item->IsFolder() ? LibraryEntry::Folder : LibraryEntry::Macro;
    const auto name = CheckTypedName(*typedName, kind);
    if (!name || !NewItemPath(item->Parent(), *name, kind)) {
        m_messages.ShowMsg(Text(item->IsFolder() ? "tc_ms17" : "tc_ms16"));
        return false;
    }
    // The item's own name counts as taken too.
    if (m_tree.FindChild(item->Parent(), *name)) {
        m_messages.ShowMsg(Text("tc_macro_msg8"));
        return false;
    }
    const auto path = TreeItem_To_FilePath(item);
    if (!path) {
        m_messages.ShowMsg(u"Rename failed.");
        return false;
    }
    if (item->IsFolder() && !item->HasChildren()) {
        item->data.label = *name;  // nothing of it is on disk yet
        return true;
    }
    return item->IsMacro() ? RenameMacro(item, *path, *name) : RenameFolder(item, *path, *name);
}

bool CMacroLibrary::RenameMacro(CTreeItem* item, const fs::path& path, const std::u16string& name) {
    const auto target = LibraryChildPath(path.parent_path(), name, LibraryEntry::Macro);
    MacroRecord* record = m_list.FindById(item->data.value);
    std::u16string oldName;
    if (record) {
        oldName = MacroName(*record);
        SetMacroName(*record, name);
        record->dwDirtyFlags |= kMacroOptionsDirty;
        Flush_Dirty_Macro(item);
    }
    const std::error_code ec = target ? MyMoveFile(path, *target) : std::make_error_code(std::errc::invalid_argument);
    if (ec) {
        m_messages.ShowMsg(FormatU16("Rename failed. err=0x%x", unsigned(ec.value())));
        // The file keeps its old name, so the record does too.
        if (record) {
            SetMacroName(*record, oldName);
            record->dwDirtyFlags |= kMacroOptionsDirty;
            Flush_Dirty_Macro(item);
        }
        return false;
    }
    item->data.label = name;
    return true;
}

bool CMacroLibrary::RenameFolder(CTreeItem* item, const fs::path& path, const std::u16string& name) {
    const auto target = LibraryChildPath(path.parent_path(), name, LibraryEntry::Folder);
    if (!target) {
        m_messages.ShowMsg(FormatU16("Rename failed. err=0x%x", unsigned(EINVAL)));
        return false;
    }
    if (!Exists(path)) {
        // Only empty sub-folders inside, none of them saved yet: nothing to move.
        item->data.label = name;
        item->data.icon = FolderIconPath(*target);
        return true;
    }
    const bool bIcons = ShowsIcon(*item);
    const fs::path oldIcon = FolderIconPath(path);
    const fs::path movedIcon = path / (target->filename().string() + ".png");
    bool bIconMoved = false;
    if (bIcons && Exists(oldIcon)) {
        if (const std::error_code ec = MyMoveFile(oldIcon, movedIcon)) {
            m_messages.ShowMsg(FormatU16("Rename failed. err=0x%x", unsigned(ec.value())));
            return false;
        }
        bIconMoved = true;
    }
    if (const std::error_code ec = MyMoveFile(path, *target)) {
        if (bIconMoved) MyMoveFile(movedIcon, oldIcon);
        m_messages.ShowMsg(FormatU16("Rename failed. err=0x%x", unsigned(ec.value())));
        return false;
    }
    item->data.label = name;
    item->data.icon = FolderIconPath(*target);
    if (bIcons) {
        // The items inside show icons under the old path: build them again from disk. Their
        // records stay in MacroList as they are.
        m_tree.DeleteChildren(item);
        MakeWalk(&m_tree, nullptr, false).Walk(*target, item);
    } else {
        CMacroTree::ForEach(item, [](CTreeItem& inside) {
            if (inside.IsFolder()) {
                if (auto p = TreeItem_To_FilePath(&inside)) inside.data.icon = FolderIconPath(*p);
            }
        });
    }
    return true;
}

}  // namespace pexon
