/*
 * Emulates the registry on a folder tree. Each hive is a folder under the root, each key a
 * subfolder with an encoded name, and each value a file named kValueFilePrefix plus the encoded
 * name, holding EncodeValueFile's output. Names match regardless of ASCII case: the exact encoding
 * is tried first, then the folder is scanned. A handle is a counter mapped to its key's folder in
 * m_openKeys under m_mutex. CreateKey and OpenKey walk the path and register a handle, SetValue
 * and QueryValue turn it back into a folder, and CloseKey forgets it; no file stays open between
 * calls.
 */
#include "installer/registry/FileRegistry.h"

#include "installer/registry/PosixStatus.h"
#include "installer/registry/StoreNames.h"
#include "installer/registry/ValueFile.h"
#include "installer/system/Utf16.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace pexon::quillet {
namespace {

enum class EntryKind { Key, Value };

bool IsKind(const fs::path& path, EntryKind kind) {
    struct stat st {};
    // lstat does not follow links, so a symlink is neither a key nor a value, and a missing path
    // is neither.
    if (::lstat(path.c_str(), &st) != 0) return false;
    return kind == EntryKind::Key ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

std::string FileNameFor(std::string_view utf8Name, EntryKind kind) {
    const std::string encoded = EncodeStoreName(utf8Name);
    // Keys and values share one folder; the prefix keeps a value and a subkey of the same name
    // apart.
    return kind == EntryKind::Key ? encoded : std::string(kValueFilePrefix) + encoded;
}

// Finds the entry of `dir` that stands for `utf8Name`, ignoring the case of ASCII letters.
// `found` stays empty when there is none.
LSTATUS FindEntry(const fs::path& dir, std::string_view utf8Name, EntryKind kind, std::optional<std::string>& found) {
    found.reset();
    const std::string exact = FileNameFor(utf8Name, kind);
    // The exact encoding avoids a folder scan whenever the case already matches.
    if (IsKind(dir / exact, kind)) {
        found = exact;
        return ERROR_SUCCESS;
    }
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return StatusFromErrno(ec.value(), ERROR_CANTREAD);
    // increment(ec) instead of ++ turns iteration errors into a status instead of an exception.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return StatusFromErrno(ec.value(), ERROR_CANTREAD);
        std::string fileName = it->path().filename().string();
        std::string_view encoded = fileName;
        if (kind == EntryKind::Value) {
            // Files without the prefix cannot be values; for keys, regular files are rejected by
            // IsKind instead.
            if (!encoded.starts_with(kValueFilePrefix)) continue;
            encoded.remove_prefix(kValueFilePrefix.size());
        }
        // Entries whose names do not decode are skipped.
        const auto decoded = DecodeStoreName(encoded);
        if (decoded && EqualsNoCaseAscii(*decoded, utf8Name) && IsKind(it->path(), kind)) {
            found = std::move(fileName);
            return ERROR_SUCCESS;
        }
    }
    // Not finding the entry is still success; callers test `found`.
    return ERROR_SUCCESS;
}

// Makes a folder lasting: its entry in the parent is only safe once the parent is on disk.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

LSTATUS ValidSize(DWORD type, std::size_t nSize) {
    if (nSize > kMaxValueDataSize) return ERROR_INVALID_PARAMETER;
    // For example, a REG_DWORD of 3 bytes is refused; other types are bounded only by
    // kMaxValueDataSize.
    if (type == REG_DWORD && nSize != 4) return ERROR_INVALID_PARAMETER;
    if (type == REG_QWORD && nSize != 8) return ERROR_INVALID_PARAMETER;
    return ERROR_SUCCESS;
}

// The on-disk name of a value, if `name` can be one.
std::optional<std::string> ValueUtf8(std::u16string_view name) {
    auto utf8 = Utf16ToUtf8Strict(name);
    // The limit applies to the whole file name, prefix included.
    if (!utf8 || FileNameFor(*utf8, EntryKind::Value).size() > kMaxStoreNameBytes) return std::nullopt;
    return utf8;
}

}  // namespace

FileRegistry::FileRegistry(fs::path root) : m_root(std::move(root)) {}

fs::path FileRegistry::HiveFolder(RegRoot root) const {
    switch (root) {
    case RegRoot::LocalMachine:
        return m_root / "HKEY_LOCAL_MACHINE";
    }
    // Reached only by a RegRoot value outside the enumerators.
    return m_root / "HKEY_LOCAL_MACHINE";
}

LSTATUS FileRegistry::WalkKey(RegRoot root, std::u16string_view subKey, bool bCreate, fs::path& folder) {
    if (const LSTATUS status = CheckKeyPath(subKey); status != ERROR_SUCCESS) return status;
    // Every component is checked before anything is created, so a bad name creates nothing.
    std::vector<std::string> names;
    for (const std::u16string_view part : SplitKeyPath(subKey)) {
        auto utf8 = Utf16ToUtf8Strict(part);
        // The limit counts the encoded name, which can be longer than the UTF-8 name.
        if (!utf8 || FileNameFor(*utf8, EntryKind::Key).size() > kMaxStoreNameBytes) return ERROR_INVALID_PARAMETER;
        names.push_back(std::move(*utf8));
    }

    fs::path dir = HiveFolder(root);
    if (bCreate) {
        std::error_code ec;
        // The hive folder is made on demand, and only when creating.
        fs::create_directories(dir, ec);
        if (ec) return StatusFromErrno(ec.value(), ERROR_CANTWRITE);
    }
    // Also fails when the hive path is a file or a link.
    if (!IsKind(dir, EntryKind::Key)) return ERROR_FILE_NOT_FOUND;

    for (const std::string& name : names) {
        std::optional<std::string> found;
        if (const LSTATUS status = FindEntry(dir, name, EntryKind::Key, found); status != ERROR_SUCCESS) return status;
        if (!found) {
            if (!bCreate) return ERROR_FILE_NOT_FOUND;
            const std::string fileName = FileNameFor(name, EntryKind::Key);
            // The parent is synced right after, so the new key survives a crash.
            if (::mkdir((dir / fileName).c_str(), 0755) == 0) {
                SyncFolder(dir);
                found = fileName;
            } else if (errno == EEXIST) {
                // Made by someone else meanwhile, or a file or link sits where the key belongs.
                if (const LSTATUS status = FindEntry(dir, name, EntryKind::Key, found); status != ERROR_SUCCESS) {
                    return status;
                }
                // EEXIST with no matching folder means a file or link holds the name.
                if (!found) return ERROR_REGISTRY_CORRUPT;
            } else {
                return StatusFromErrno(errno, ERROR_CANTWRITE);
            }
        }
        // Descends by the name found on disk, so asking for "software" enters an existing
        // "SOFTWARE" folder, keeping its case.
        dir /= *found;
    }
    // KEY_ALL_ACCESS: a key that the caller may not change is refused, not opened half-way.
    if (bCreate && ::faccessat(AT_FDCWD, dir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return StatusFromErrno(errno, ERROR_CANTWRITE);
    folder = std::move(dir);
    return ERROR_SUCCESS;
}

LSTATUS FileRegistry::OpenHandle(fs::path folder, RegKeyHandle& hKey) {
    const std::lock_guard lock(m_mutex);
    // Each call takes a fresh id, so opening one key twice gives two handles, each closed on its
    // own.
    const std::uintptr_t id = m_nNextHandle++;
    m_openKeys.emplace(id, std::move(folder));
    hKey = static_cast<RegKeyHandle>(id);
    return ERROR_SUCCESS;
}

std::optional<fs::path> FileRegistry::FolderOf(RegKeyHandle hKey) const {
    const std::lock_guard lock(m_mutex);
    const auto it = m_openKeys.find(static_cast<std::uintptr_t>(hKey));
    if (it == m_openKeys.end()) return std::nullopt;
    // Returns a copy, so the caller works on the folder without holding the lock.
    return it->second;
}

LSTATUS FileRegistry::CreateKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) {
    fs::path folder;
    if (const LSTATUS status = WalkKey(root, subKey, true, folder); status != ERROR_SUCCESS) return status;
    return OpenHandle(std::move(folder), hKey);
}

LSTATUS FileRegistry::OpenKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) {
    fs::path folder;
    if (const LSTATUS status = WalkKey(root, subKey, false, folder); status != ERROR_SUCCESS) return status;
    return OpenHandle(std::move(folder), hKey);
}

LSTATUS FileRegistry::SetValue(RegKeyHandle hKey, std::u16string_view name, DWORD type,
                               std::span<const std::uint8_t> data) {
    const auto folder = FolderOf(hKey);
    if (!folder) return ERROR_INVALID_HANDLE;
    // Every argument check comes before any look at the disk.
    if (const LSTATUS status = ValidSize(type, data.size()); status != ERROR_SUCCESS) return status;
    const auto utf8 = ValueUtf8(name);
    if (!utf8) return ERROR_INVALID_PARAMETER;

    std::optional<std::string> found;
    if (const LSTATUS status = FindEntry(*folder, *utf8, EntryKind::Value, found); status != ERROR_SUCCESS) {
        return status;
    }
    // An existing value written in another case is replaced under its existing file name, so one
    // name never has two files.
    const std::string fileName = found.value_or(FileNameFor(*utf8, EntryKind::Value));
    return ReplaceFileAtomically(*folder, fileName, EncodeValueFile(type, data));
}

LSTATUS FileRegistry::QueryValue(RegKeyHandle hKey, std::u16string_view name, DWORD& type,
                                 std::vector<std::uint8_t>& data) {
    const auto folder = FolderOf(hKey);
    if (!folder) return ERROR_INVALID_HANDLE;
    const auto utf8 = ValueUtf8(name);
    if (!utf8) return ERROR_FILE_NOT_FOUND;  // no such name can have been stored

    std::optional<std::string> found;
    if (const LSTATUS status = FindEntry(*folder, *utf8, EntryKind::Value, found); status != ERROR_SUCCESS) {
        return status;
    }
    if (!found) return ERROR_FILE_NOT_FOUND;
    return ReadValueFile(*folder / *found, type, data);
}

LSTATUS FileRegistry::CloseKey(RegKeyHandle hKey) {
    const std::lock_guard lock(m_mutex);
    // A second close of the same handle finds nothing and gives ERROR_INVALID_HANDLE.
    return m_openKeys.erase(static_cast<std::uintptr_t>(hKey)) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace pexon::quillet
