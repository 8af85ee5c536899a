/*
 * Builds the macro library from a folder tree. Each folder is listed without following symbolic
 * links and sorted by case-folded name, and each entry is either walked as a sub-folder or read as
 * a macro file. Walk creates one set of seen ids that every recursive WalkFolder call shares, so a
 * repeated id is caught across the whole tree, not only within one folder.
 */
#include "macro/MacroLoader.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "macro/MacroFileReader.h"
#include "macro/MacroFiles.h"
#include "macro/MacroNames.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {

struct Entry {
    fs::path path;
    std::u16string name;
    bool bFolder = false;
};

// Compares case-folded units first, then lengths, then the raw units. This gives a strict order
// even for names that differ only by case: "AB" sorts before "ab", and both sort before "b".
bool NameLess(const Entry& a, const Entry& b) {
    const size_t n = std::min(a.name.size(), b.name.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a.name[i]), y = FoldCase(b.name[i]);
        if (x != y) return x < y;
    }
    if (a.name.size() != b.name.size()) return a.name.size() < b.name.size();
    return a.name < b.name;
}

// Regular files and real folders only: a symbolic link could lead anywhere outside.
std::vector<Entry> ListFolder(const fs::path& folder) {
    std::vector<Entry> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st {};
        // lstat describes a link itself, so a link is neither a directory nor a regular file and
        // is dropped by the next check. An entry that cannot be examined is skipped.
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
        // A save cut short is never a macro, whatever it holds.
        if (S_ISREG(st.st_mode) && IsSaveLeftoverName(it->path().filename().string())) continue;
        entries.push_back({it->path(), Utf8ToUtf16(it->path().filename().string()), S_ISDIR(st.st_mode)});
    }
    std::sort(entries.begin(), entries.end(), NameLess);
    return entries;
}

}  // namespace

size_t PathUnits(const fs::path& path) { return Utf8ToUtf16(path.string()).size(); }

fs::path FolderIconPath(const fs::path& folderPath) {
    return folderPath / (folderPath.filename().string() + ".png");
}

void MacroWalk::Walk(const fs::path& folder, CTreeItem* parent) const {
    std::unordered_set<uint32_t> seenIds;
    WalkFolder(folder, parent, seenIds);
}

void MacroWalk::WalkFolder(const fs::path& folder, CTreeItem* parent, std::unordered_set<uint32_t>& seenIds) const {
    if (folder.empty() || PathUnits(folder) >= kMaxWalkPathUnits) return;
    for (const Entry& entry : ListFolder(folder)) {
        // A folder under the limit can still hold entries whose full path reaches it, and those
        // entries are skipped one by one.
        if (PathUnits(entry.path) >= kMaxWalkPathUnits) continue;
        if (entry.bFolder) {
            if (!bFolders || !IsWalkedFolderName(entry.name)) continue;
            const auto label = LabelOfDiskName(entry.path, LibraryEntry::Folder);
            if (!label) continue;
            CTreeItem* item = nullptr;
            // Without a tree the item stays null, but the sub-folder is still walked, so its
            // macros still reach pList.
            if (pTree) item = pTree->InsertItem(parent, *label, kItemFolder, 0, FolderIconPath(entry.path));
            WalkFolder(entry.path, item, seenIds);
            continue;
        }
        const auto label = LabelOfDiskName(entry.path, LibraryEntry::Macro);
        if (!label) continue;
        MacroReadResult read = ReadMacroFile(entry.path, mask, MacroOpenMode::LibraryFile);
        if (read.status != MacroReadStatus::Ok) continue;
        MacroRecord& record = read.record;
        // Nothing read from a file is waiting to be saved, and device buffers belong to a
        // running apply only: a stale number would make the drivers skip the macro.
        record.dwDirtyFlags &= ~kMacroDirtyBits;
        record.dwBufferId = 0;
        // With bNewIds every record gets a fresh id and is marked changed, which bypasses the
        // repeated-id check. Without a newId function, the ids are kept as read.
        if (bNewIds && newId) {
            record.dwMacroId = newId();
            record.dwDirtyFlags |= kMacroOptionsDirty;
        } else if (seenIds.contains(record.dwMacroId)) {
            if (!onRepeatedId || !onRepeatedId(entry.path, record)) continue;
        }
        seenIds.insert(record.dwMacroId);
        if (pList) pList->Add(record);
        if (pTree) pTree->InsertItem(parent, *label, kItemMacro, record.dwMacroId);
    }
}

}  // namespace pexon
