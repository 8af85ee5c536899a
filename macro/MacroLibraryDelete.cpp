// Delete: a macro or a folder with everything inside, from MacroList, the tree and the disk.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/Log.h"
#include "app/TextTable.h"
#include "macro/MacroLibrary.h"
#include "platform/Text.h"

namespace fs = std::filesystem;

namespace pexon {
namespace {

bool IsMissing(int err) { return err == ENOENT || err == ENOTDIR; }

// Every file inside `folder`, depth first, each made writable first. Folders are not
// entered through symbolic links: a link is removed itself, never what it points to. The
// first file that cannot be deleted stops the deletion.
bool DeleteFilesIn(const fs::path& folder, std::vector<fs::path>& folders) {
    std::vector<fs::path> entries;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(it->path());
    for (const fs::path& entry : entries) {
        struct stat st {};
        if (::lstat(entry.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (!DeleteFilesIn(entry, folders)) return false;
            folders.push_back(entry);
            continue;
        }
        if (S_ISREG(st.st_mode)) ::chmod(entry.c_str(), (st.st_mode & 07777) | S_IWUSR);
        if (::unlink(entry.c_str()) != 0 && !IsMissing(errno)) {
            LogWrite("DeleteFile %s, err=%d", entry.c_str(), errno);
            return false;
        }
    }
    return true;
}

}  // namespace

bool CMacroLibrary::Delete(const std::function<bool(uint32_t macroId)>& isAssigned) {
    CTreeItem* item = m_tree.GetSelectedItem();
    if (!item) return false;
    if (!m_messages.ConfirmMsg(Text("tc_msg6"))) return false;

    std::vector<uint32_t> ids;
    CMacroTree::ForEach(item, [&ids](const CTreeItem& inside) {
        if (inside.IsMacro()) ids.push_back(inside.data.value);
    });
    for (uint32_t id : ids) {
        if (isAssigned && isAssigned(id)) {
            m_messages.ShowMsg(Text("tc_macro_msg18"));
            return false;
        }
    }
    const auto path = TreeItem_To_FilePath(item);
    if (!path) {
        m_messages.ShowMsg(u"Get file path failed.");
        return false;
    }

    for (uint32_t id : ids) m_list.RemoveById(id);
    const bool bFolder = item->IsFolder();
    m_tree.DeleteItem(item);
    if (m_pEditor) m_pEditor->ClearEventList();

    if (bFolder) {
        struct stat st {};
        if (::lstat(path->c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;  // never saved
        if (S_ISLNK(st.st_mode)) {
            ::unlink(path->c_str());  // the link itself, never what it points to
            return true;
        }
        std::vector<fs::path> folders;
        DeleteFilesIn(*path, folders);
        for (const fs::path& folder : folders) ::rmdir(folder.c_str());
        if (::rmdir(path->c_str()) != 0 && !IsMissing(errno)) {
            m_messages.ShowMsg(FormatU16("Remove Directory failed, err = %d.", errno));
            return false;
        }
        return true;
    }
    if (::unlink(path->c_str()) != 0 && !IsMissing(errno)) {
        const int err = errno;
        LogWrite("DeleteFile %s, err=%d", path->c_str(), err);
        m_messages.ShowMsg(FormatU16("Delete File failed, err = %d.", err));
        return false;
    }
    return true;
}

}  // namespace pexon
