#include "macro/MacroLibrary.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "app/Log.h"
#include "app/TextTable.h"
#include "macro/EventLines.h"
#include "macro/MacroFiles.h"
#include "macro/MacroSettings.h"
#include "platform/Text.h"
#include "platform/TimeId.h"

namespace fs = std::filesystem;

namespace pexon {

CMacroLibrary::CMacroLibrary(MacroList& list, LibraryMessages& messages)
    : m_list(list), m_messages(messages), m_newId([] { return NewTimeId(); }) {}

void CMacroLibrary::SetIdSource(std::function<uint32_t()> newId) {
    m_newId = newId ? std::move(newId) : std::function<uint32_t()>([] { return NewTimeId(); });
}

uint32_t CMacroLibrary::UniqueNewId() const {
    // Time-stamp ids repeat every 16 hours; a macro made at the same time of another day
    // must not share its id with the new one.
    constexpr int kTries = 64;
    uint32_t id = m_newId();
    for (int i = 1; i < kTries && m_list.FindById(id); ++i) id = m_newId();
    return id;
}

MacroWalk CMacroLibrary::MakeWalk(CMacroTree* pTree, MacroList* pList, bool bNewIds) const {
    MacroWalk walk;
    walk.pTree = pTree;
    walk.pList = pList;
    walk.bNewIds = bNewIds;
    walk.newId = [this] { return UniqueNewId(); };
    walk.mask = MacroMouseKeyMask();
    walk.bFolders = MacroDirEnabled();
    return walk;
}

void CMacroLibrary::LoadMacroLibrary(CMacroTree* pTree, bool bAddToList) {
    MacroWalk walk = MakeWalk(pTree, bAddToList ? &m_list : nullptr, false);
    // Only the walk that fills MacroList settles repeated ids; a walk for a tree alone leaves
    // such a file out, as it has no record of its own.
    if (bAddToList) {
        walk.onRepeatedId = [this](const fs::path& file, MacroRecord& record) { return GiveOwnId(file, record); };
    }
    walk.Walk(MacroFolder(), pTree ? pTree->Root() : nullptr);
}

// A copied file keeps its original's id; the file gets a new one before anything can be
// edited, so each file has a record of its own.
bool CMacroLibrary::GiveOwnId(const fs::path& file, MacroRecord& record) {
    const uint32_t oldId = record.dwMacroId;
    record.dwMacroId = UniqueNewId();
    const std::u16string shownName = Utf8ToUtf16(file.lexically_relative(MacroFolder()).string());
    if (const std::error_code ec = WriteMacroFile(file, record)) {
        LogWrite("Load: %s repeats id 0x%x and could not take a new one, err=0x%x", file.c_str(), oldId,
                 unsigned(ec.value()));
        m_messages.ShowMsg(u"The macro file \"" + shownName + u"\" has the same id as another macro and could not be "
                           u"given its own, so it is not loaded: " + Utf8ToUtf16(ec.message()));
        return false;
    }
    LogWrite("Load: %s repeated id 0x%x, now 0x%x", file.c_str(), oldId, record.dwMacroId);
    m_messages.ShowMsg(u"The macro file \"" + shownName + u"\" had the same id as another macro (a copy) and was "
                       u"given its own.");
    return true;
}

void CMacroLibrary::Load() {
    RemoveSaveLeftovers(MacroFolder());
    m_list.Clear();
    m_tree.DeleteAllItems();
    LoadMacroLibrary(&m_tree, true);
}

void CMacroLibrary::ReloadTree() {
    m_tree.DeleteAllItems();
    LoadMacroLibrary(&m_tree, false);
}

std::optional<fs::path> CMacroLibrary::TreeItem_To_FilePath(const CTreeItem* item) {
    if (!item || !item->Parent()) return std::nullopt;  // the root is no library item
    std::vector<const CTreeItem*> chain;
    for (const CTreeItem* p = item; p && p->Parent(); p = p->Parent()) {
        // A path that stopped short of the top would name another file.
        if (chain.size() == size_t(kMaxPathLevels)) return std::nullopt;
        chain.push_back(p);
    }
    std::optional<fs::path> path = MacroFolder();
    if (path->empty()) return std::nullopt;
    for (auto it = chain.rbegin(); it != chain.rend() && path; ++it) {
        const CTreeItem* level = *it;
        path = LibraryChildPath(*path, level->data.label, level->IsFolder() ? LibraryEntry::Folder : LibraryEntry::Macro);
    }
    return path;
}

std::optional<fs::path> CMacroLibrary::FolderPathOf(const CTreeItem* item) {
    if (!item || !item->Parent()) {
        fs::path root = MacroFolder();
        if (root.empty()) return std::nullopt;
        return root;
    }
    return TreeItem_To_FilePath(item);
}

CTreeItem* CMacroLibrary::SelectedFolderOrRoot() {
    CTreeItem* selected = m_tree.GetSelectedItem();
    return selected && selected->IsFolder() ? selected : m_tree.Root();
}

// Where a new item of that name would lie on disk: only for a name that can be given to a
// new file, and a path short enough for the walk to find it again at the next start.
std::optional<fs::path> CMacroLibrary::NewItemPath(const CTreeItem* parent, std::u16string_view name,
                                                   LibraryEntry kind) const {
    if (!IsNewLibraryName(name)) return std::nullopt;
    const auto folder = FolderPathOf(parent);
    if (!folder) return std::nullopt;
    auto path = LibraryChildPath(*folder, name, kind);
    if (!path || PathUnits(*path) >= kMaxWalkPathUnits) return std::nullopt;
    return path;
}

// A sibling of that name in the tree, or a file or folder already at the path the new
// item would take on disk (one the library skipped when loading must not be replaced).
bool CMacroLibrary::NameTaken(const CTreeItem* parent, std::u16string_view name, LibraryEntry kind) const {
    if (m_tree.FindChild(parent, name)) return true;
    const auto folder = FolderPathOf(parent);
    if (!folder) return false;
    const auto path = LibraryChildPath(*folder, name, kind);
    struct stat st {};
    return path && ::lstat(path->c_str(), &st) == 0;
}

CTreeItem* CMacroLibrary::InsertAndSelect(CTreeItem* parent, std::u16string label, ItemType type, uint32_t value,
                                          fs::path icon) {
    CTreeItem* item = m_tree.InsertItem(parent, std::move(label), type, value, std::move(icon));
    if (!m_tree.IsRoot(parent)) parent->data.bExpanded = true;
    m_tree.SelectItem(item);
    return item;
}

// A record just created or imported: put through the editor's rules, shown in the editor as
// it is now, and saved with both changed bits set.
bool CMacroLibrary::SaveNewRecord(CTreeItem* item, MacroRecord& record) {
    PassThroughEditor(record, MaxEventsSetting(), MaxLoopSetting());
    if (m_pEditor) m_pEditor->ShowMacro(record);
    record.dwDirtyFlags |= kMacroDirtyBits;
    return Flush_Dirty_Macro(item);
}

bool CMacroLibrary::NewMacro(const std::optional<std::u16string>& typedName) {
    if (m_list.Count() >= kMaxMacros) {
        m_messages.ShowMsg(u"The number of macro is up to the maximum");
        return false;
    }
    CTreeItem* selected = m_tree.GetSelectedItem();
    if (selected && selected->IsMacro()) return false;
    CTreeItem* parent = selected ? selected : m_tree.Root();
    if (!typedName) return false;
    const auto name = CheckTypedName(*typedName, LibraryEntry::Macro);
    if (!name || !NewItemPath(parent, *name, LibraryEntry::Macro)) {
        m_messages.ShowMsg(Text("tc_ms16"));
        return false;
    }
    if (NameTaken(parent, *name, LibraryEntry::Macro)) {
        m_messages.ShowMsg(Text("tc_macro_msg8"));
        return false;
    }
    if (m_pEditor) m_pEditor->ClearEventList();
    const MacroRecord created = NewMacroRecord(*name, UniqueNewId());
    m_list.Add(created);
    CTreeItem* item = InsertAndSelect(parent, *name, kItemMacro, created.dwMacroId, {});
    MacroRecord* record = m_list.FindById(created.dwMacroId);
    return record && SaveNewRecord(item, *record);
}

bool CMacroLibrary::NewFolder(const std::optional<std::u16string>& typedName) {
    if (!typedName || typedName->empty()) return false;
    CTreeItem* selected = m_tree.GetSelectedItem();
    CTreeItem* parent = selected ? selected : m_tree.Root();
    const auto name = CheckTypedName(*typedName, LibraryEntry::Folder);
    if (!name || !NewItemPath(parent, *name, LibraryEntry::Folder)) {
        m_messages.ShowMsg(Text("tc_ms17"));
        return false;
    }
    if (m_tree.FindChild(parent, *name)) {
        m_messages.ShowMsg(Text("tc_macro_msg8"));
        return false;
    }
    if (parent->IsMacro()) return false;
    if (!m_tree.IsRoot(parent) && CMacroTree::FolderAncestors(parent) >= kMaxFolderDepth) return false;
    // Nothing is made on disk: the folder comes into being with the first macro saved in it.
    InsertAndSelect(parent, *name, kItemFolder, 0, {});
    return true;
}

bool CMacroLibrary::Flush_Dirty_Macro(const CTreeItem* item) {
    if (!item) {
        LogWrite("Flush_Dirty_Macro: pItem=0x%0x(%s) error", 0u, "");
        return false;
    }
    if (item->IsFolder()) return true;
    const auto path = TreeItem_To_FilePath(item);
    if (!path) {
        LogWrite("Flush_Dirty_Macro: TreeItem_To_FilePath failed");
        return false;
    }
    MacroRecord* record = m_list.FindById(item->data.value);
    if (!record || (record->dwDirtyFlags & kMacroDirtyBits) == 0) return true;
    // The file is replaced whole or not at all; until it is, the record stays marked so a
    // later save tries again.
    if (const std::error_code ec = WriteMacroFile(*path, *record)) {
        LogWrite("Flush_Dirty_Macro: WriteFile err=0x%x, %s", unsigned(ec.value()), path->c_str());
        m_lastWriteError = ec;
        return false;
    }
    record->dwDirtyFlags &= ~kMacroDirtyBits;
    return true;
}

bool CMacroLibrary::FlushAll() {
    bool ok = true;
    CMacroTree::ForEach(m_tree.Root(), [this, &ok](const CTreeItem& item) {
        if (item.IsMacro() && !Flush_Dirty_Macro(&item)) ok = false;
    });
    return ok;
}

bool CMacroLibrary::Add_Macro(const MacroRecord& incoming, std::error_code* writeError) {
    if (incoming.dwMagicNumber != kMacroMagic) {
        LogWrite("Add_Macro: FAILED, dwMagicNumber=0x%x", incoming.dwMagicNumber);
        return false;
    }
    const std::u16string name = MacroName(incoming);
    if (!NewItemPath(m_tree.Root(), name, LibraryEntry::Macro)) {
        LogWrite("Add_Macro: FAILED, invalid name '%s'", Utf16ToUtf8(name).c_str());
        return false;
    }
    if (NameTaken(m_tree.Root(), name, LibraryEntry::Macro)) return false;
    // Records are found by id: a second record with the same id would be saved in place of
    // the first, and the keys would run whichever comes first.
    if (m_list.FindById(incoming.dwMacroId)) {
        LogWrite("Add_Macro: FAILED, dwMacroId=0x%x in use", incoming.dwMacroId);
        return false;
    }

    MacroRecord record = incoming;
    record.dwDirtyFlags |= kMacroDirtyBits;
    record.dwBufferId = 0;
    m_list.Add(record);
    CTreeItem* item = m_tree.InsertItem(m_tree.Root(), name, kItemMacro, record.dwMacroId);
    // Written at once, so the macro is still there for the keys that run it after the next
    // start. A macro that cannot be written is taken back: keys pointed at it would name a
    // macro that is gone at the next start.
    if (!Flush_Dirty_Macro(item)) {
        if (writeError) *writeError = m_lastWriteError ? m_lastWriteError : std::make_error_code(std::errc::io_error);
        m_tree.DeleteItem(item);
        m_list.RemoveById(record.dwMacroId);
        return false;
    }
    return true;
}

void CMacroLibrary::RemoveRootMacro(uint32_t macroId) {
    for (CTreeItem& item : m_tree.Root()->Children()) {
        if (!item.IsMacro() || item.data.value != macroId) continue;
        if (const auto path = TreeItem_To_FilePath(&item)) ::unlink(path->c_str());
        m_tree.DeleteItem(&item);
        m_list.RemoveById(macroId);
        return;
    }
}

std::optional<uint32_t> CMacroLibrary::RootMacroIdByName(std::u16string_view name) const {
    const CTreeItem* item = m_tree.FindChild(m_tree.Root(), name);
    if (!item || !item->IsMacro()) return std::nullopt;
    return item->data.value;
}

}  // namespace pexon
