// The macro library: the .mck files under the macro folder, the records in MacroList and the
// library tree, kept in step by the library operations. Dialogs stay with the caller: the
// chosen file or folder and the typed name come in as arguments (absent = cancelled).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "macro/LibraryMessages.h"
#include "macro/MacroList.h"
#include "macro/MacroLoader.h"
#include "macro/MacroNames.h"
#include "macro/MacroTree.h"

namespace pexon {

// The number of ancestors TreeItem_To_FilePath follows; a deeper item has no path.
constexpr int kMaxPathLevels = 20;

class CMacroLibrary {
public:
    CMacroLibrary(MacroList& list, LibraryMessages& messages);
    CMacroLibrary(const CMacroLibrary&) = delete;
    CMacroLibrary& operator=(const CMacroLibrary&) = delete;

    MacroList& List() { return m_list; }
    const MacroList& List() const { return m_list; }
    // The library tree the operations work on; its selection is the editor's selection.
    CMacroTree& Tree() { return m_tree; }
    const CMacroTree& Tree() const { return m_tree; }

    // nullptr when no editor is open.
    void SetEditor(LibraryEditor* editor) { m_pEditor = editor; }
    // Where new macro ids come from (NewTimeId unless replaced, e.g. by a test).
    void SetIdSource(std::function<uint32_t()> newId);

    // Start-up: MacroList and the library tree filled afresh from the macro folder. A file
    // with the id of a file read before it (a copy) gets a new id, saved into it at once, and
    // the user is told which file; one whose new id cannot be saved is left out.
    void Load();
    // The editor opening: the tree built again from disk; MacroList is left as it is.
    void ReloadTree();
    // The folder walk from the macro folder under the root of `pTree` (none: no items),
    // appending every valid record to MacroList when `bAddToList`.
    void LoadMacroLibrary(CMacroTree* pTree, bool bAddToList);

    // The full path of an item: the macro folder, then each folder label, then the macro's
    // label + ".mck". Nothing when a label could not name a file inside the library or the
    // item lies deeper than 20 levels.
    static std::optional<std::filesystem::path> TreeItem_To_FilePath(const CTreeItem* item);
    // The folder an item stands for; the macro folder for the root (or nullptr).
    static std::optional<std::filesystem::path> FolderPathOf(const CTreeItem* item);

    bool NewMacro(const std::optional<std::u16string>& typedName);
    bool NewFolder(const std::optional<std::u16string>& typedName);
    bool Rename(const std::optional<std::u16string>& typedName);
    // `isAssigned` tells whether a macro id is assigned in the current profile.
    bool Delete(const std::function<bool(uint32_t macroId)>& isAssigned);
    bool ImportMacro(const std::optional<std::filesystem::path>& file);
    bool ExportMacro(const std::optional<std::filesystem::path>& target);
    bool ImportFolder(const std::optional<std::filesystem::path>& source);
    bool ExportFolder(const std::optional<std::filesystem::path>& target);

    // Saves the record of a macro item when it is marked changed. False when it had to be
    // saved and could not be (the record then stays marked changed, the old file whole).
    bool Flush_Dirty_Macro(const CTreeItem* item);
    // Every macro of the tree still marked changed (the editor closing).
    bool FlushAll();

    // Profile import: adds an outside record at the library root (tree item, MacroList and
    // a .mck file of its name), unless its magic is wrong, its name could not be a file name
    // or the root already has a macro of that name. Returns whether it was added. A record
    // whose file cannot be written is not added either; `writeError` then tells why.
    bool Add_Macro(const MacroRecord& record, std::error_code* writeError = nullptr);
    // Takes back a macro Add_Macro added: its tree item, record and file.
    void RemoveRootMacro(uint32_t macroId);
    // Why the last save of a macro file failed (empty when it did not).
    const std::error_code& LastWriteError() const { return m_lastWriteError; }
    // The id of the macro of that name (without regard to case) at the library root.
    std::optional<uint32_t> RootMacroIdByName(std::u16string_view name) const;

private:
    CTreeItem* SelectedFolderOrRoot();
    std::optional<std::filesystem::path> NewItemPath(const CTreeItem* parent, std::u16string_view name,
                                                     LibraryEntry kind) const;
    bool NameTaken(const CTreeItem* parent, std::u16string_view name, LibraryEntry kind) const;
    CTreeItem* InsertAndSelect(CTreeItem* parent, std::u16string label, ItemType type, uint32_t value,
                               std::filesystem::path icon);
    bool SaveNewRecord(CTreeItem* item, MacroRecord& record);
    bool RenameMacro(CTreeItem* item, const std::filesystem::path& path, const std::u16string& name);
    bool RenameFolder(CTreeItem* item, const std::filesystem::path& path, const std::u16string& name);
    uint32_t UniqueNewId() const;
    MacroWalk MakeWalk(CMacroTree* pTree, MacroList* pList, bool bNewIds) const;
    bool GiveOwnId(const std::filesystem::path& file, MacroRecord& record);

    MacroList& m_list;
    LibraryMessages& m_messages;
    LibraryEditor* m_pEditor = nullptr;
    CMacroTree m_tree;
    std::function<uint32_t()> m_newId;
    std::error_code m_lastWriteError;
};

}  // namespace pexon
