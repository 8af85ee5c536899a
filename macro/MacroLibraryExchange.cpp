// Import and export of one macro file or of a whole folder of them.
#include <cerrno>
#include <vector>

#include "app/Log.h"
#include "app/TextTable.h"
#include "macro/MacroFileReader.h"
#include "macro/MacroFiles.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroSettings.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {

// The folder itself, even when it was given with a trailing separator.
fs::path WithoutTrailingSeparator(const fs::path& folder) {
    fs::path p = folder.lexically_normal();
    if (p.filename().empty() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    return p;
}

// Copies every file first listed, so a copy into the folder being copied cannot feed
// itself.
void CopyTree(const fs::path& source, const fs::path& target) {
    for (const fs::path& relative : RegularFilesUnder(source)) MyCopyFile(source / relative, target / relative);
}

}  // namespace

bool CMacroLibrary::ImportMacro(const std::optional<fs::path>& file) {
    if (!file) return false;
    CTreeItem* parent = SelectedFolderOrRoot();
    const std::u16string name = Utf8ToUtf16(file->stem().string());
    // The title becomes the file name inside the library: it must be one.
    if (file->filename().empty() || !NewItemPath(parent, name, LibraryEntry::Macro)) {
        m_messages.ShowMsg(Text("tc_ms16"));
        return false;
    }
    if (NameTaken(parent, name, LibraryEntry::Macro)) {
        m_messages.ShowMsg(Text("tc_macro_msg8"));
        return false;
    }
    MacroReadResult read = ReadMacroFile(*file, MacroMouseKeyMask(), MacroOpenMode::ReadOnly);
    switch (read.status) {
        case MacroReadStatus::Ok: break;
        case MacroReadStatus::CannotOpen:
            m_messages.ShowMsg(FormatU16("Open macro file failed. error=0x%x", unsigned(read.error)));
            return false;
        case MacroReadStatus::TooShort:
            m_messages.ShowMsg(FormatU16("Read macro file failed. error=0x%x", unsigned(read.error)));
            return false;
        case MacroReadStatus::BadMagic: m_messages.ShowMsg(u"This is not a valid macro file."); return false;
        case MacroReadStatus::UnsupportedKey: m_messages.ShowMsg(u"This macro contains unsupported key."); return false;
    }
    MacroRecord record = read.record;
    SetMacroName(record, name);
    record.dwMacroId = UniqueNewId();
    record.dwDirtyFlags &= ~kMacroDirtyBits;
    record.dwBufferId = 0;  // device buffers belong to a running apply only
    m_list.Add(record);
    CTreeItem* item = InsertAndSelect(parent, name, kItemMacro, record.dwMacroId, {});
    MacroRecord* stored = m_list.FindById(record.dwMacroId);
    if (stored && SaveNewRecord(item, *stored)) return true;
    // An import that could not be saved takes nothing into the library.
    m_tree.DeleteItem(item);
    m_list.RemoveById(record.dwMacroId);
    m_messages.ShowMsg(u"Import macro failed: " + Utf8ToUtf16(m_lastWriteError.message()));
    return false;
}

bool CMacroLibrary::ExportMacro(const std::optional<fs::path>& target) {
    const CTreeItem* item = m_tree.GetSelectedItem();
    if (!item || !item->IsMacro() || !target) return false;
    const auto source = TreeItem_To_FilePath(item);
    const std::error_code ec =
        source ? CopyFileReplacing(*source, *target) : std::make_error_code(std::errc::invalid_argument);
    if (ec) {
        LogWrite("ExportMacro: copy file err=0x%x", unsigned(ec.value()));
        return false;
    }
    return true;
}

bool CMacroLibrary::ImportFolder(const std::optional<fs::path>& source) {
    const CTreeItem* selected = m_tree.GetSelectedItem();
    if ((selected && selected->IsMacro()) || !source) return false;
    CTreeItem* parent = SelectedFolderOrRoot();
    const fs::path from = WithoutTrailingSeparator(*source);
    const std::u16string name = NameOfPath(from);
    const auto to = NewItemPath(parent, name, LibraryEntry::Folder);
    if (!IsWalkedFolderName(name) || !to) {
        m_messages.ShowMsg(Text("tc_ms17"));
        return false;
    }
    if (m_tree.FindChild(parent, name)) {
        m_messages.ShowMsg(Text("tc_macro_msg8"));
        return false;
    }
    CopyTree(from, *to);
    CTreeItem* folder = InsertAndSelect(parent, name, kItemFolder, 0, FolderIconPath(*to));
    MakeWalk(&m_tree, &m_list, true).Walk(*to, folder);
    // The files take the new ids at once.
    bool ok = true;
    CMacroTree::ForEach(folder, [this, &ok](const CTreeItem& item) {
        if (item.IsMacro() && !Flush_Dirty_Macro(&item)) ok = false;
    });
    return ok;
}

bool CMacroLibrary::ExportFolder(const std::optional<fs::path>& target) {
    const CTreeItem* selected = m_tree.GetSelectedItem();
    if ((selected && selected->IsMacro()) || !target) return false;
    const auto source = FolderPathOf(selected);
    if (!source) return false;
    // Exporting the whole library makes <target>/Mac/...
    CopyTree(*source, *target / source->filename());
    return true;
}

}  // namespace pexon
