// The walk of one library folder: every valid macro file becomes a record (added to a
// MacroList when asked) and a tree item (when a tree is given); sub-folders become folder
// items and are walked in turn when folders are enabled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <unordered_set>

#include "macro/MacroList.h"
#include "macro/MacroTree.h"

namespace pexon {

// A path of this many characters or more is not walked.
constexpr size_t kMaxWalkPathUnits = 257;

// The length of a path in characters (UTF-16 units), as the walk counts it.
size_t PathUnits(const std::filesystem::path& path);

struct MacroWalk {
    CMacroTree* pTree = nullptr;  // items go under the item given to Walk
    MacroList* pList = nullptr;   // records are appended here when set
    bool bNewIds = false;         // a folder import: every record gets a new id, marked changed
    std::function<uint32_t()> newId;
    uint32_t mask = 0;            // MacroHasMsKey
    bool bFolders = false;        // MacroDir
    // A file whose id an earlier file of the walk has (a copied file): the handler may give
    // the record an id of its own and return true to take it. Without a handler, or when it
    // returns false, the file is left out: two files on one record would each be saved with
    // the other's edits.
    std::function<bool(const std::filesystem::path& file, MacroRecord& record)> onRepeatedId;

    // Entries are taken in name order (letters compared without regard to case), so the
    // library reads the same on every file system. Symbolic links are never followed, and
    // a file that is not a readable, writable regular file of at least 834 valid bytes is
    // skipped, and so is a file left by a save that was cut short.
    void Walk(const std::filesystem::path& folder, CTreeItem* parent) const;

private:
    void WalkFolder(const std::filesystem::path& folder, CTreeItem* parent, std::unordered_set<uint32_t>& seenIds) const;
};

// The icon of a folder item: "<parent>/<name>/<name>.png".
std::filesystem::path FolderIconPath(const std::filesystem::path& folderPath);

}  // namespace pexon
