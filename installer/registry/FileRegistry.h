// The registry outside Windows: a folder tree under a root folder, one folder per key and one
// file per value (see StoreNames.h and ValueFile.h for the names and the file layout):
//
//     <root>/HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/.../%=EstimatedSize
//
// Key and value names compare ignoring the case of ASCII letters, as the registry's do; a key
// or value keeps the spelling it was created with. Entries that this store would not have
// written (links, files where a key should be) are never followed.
#pragma once

#include "installer/registry/Registry.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace pexon::quillet {

class FileRegistry final : public Registry {
public:
    explicit FileRegistry(std::filesystem::path root);

    LSTATUS CreateKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) override;
    LSTATUS OpenKey(RegRoot root, std::u16string_view subKey, RegKeyHandle& hKey) override;
    LSTATUS SetValue(RegKeyHandle hKey, std::u16string_view name, DWORD type,
                     std::span<const std::uint8_t> data) override;
    LSTATUS QueryValue(RegKeyHandle hKey, std::u16string_view name, DWORD& type,
                       std::vector<std::uint8_t>& data) override;
    LSTATUS CloseKey(RegKeyHandle hKey) override;

    // The folder that holds `root`'s keys.
    std::filesystem::path HiveFolder(RegRoot root) const;

private:
    LSTATUS WalkKey(RegRoot root, std::u16string_view subKey, bool bCreate, std::filesystem::path& folder);
    LSTATUS OpenHandle(std::filesystem::path folder, RegKeyHandle& hKey);
    std::optional<std::filesystem::path> FolderOf(RegKeyHandle hKey) const;

    std::filesystem::path m_root;
    mutable std::mutex m_mutex;
    std::map<std::uintptr_t, std::filesystem::path> m_openKeys;
    std::uintptr_t m_nNextHandle = 1;
};

}  // namespace pexon::quillet
