// One registry value on disk, and how it is replaced without ever leaving half a value.
//
// Layout, little-endian: "QRV1" | type (4 bytes) | data size (4 bytes) | data. A REG_DWORD
// value is therefore 16 bytes, its data the number's four bytes, low byte first.
#pragma once

#include "installer/registry/RegistryTypes.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace pexon::quillet {

inline constexpr std::size_t kValueHeaderSize = 12;
// Values past this size are refused; the registry is for small settings.
inline constexpr std::size_t kMaxValueDataSize = 1024 * 1024;

std::vector<std::uint8_t> EncodeValueFile(DWORD type, std::span<const std::uint8_t> data);

// ERROR_REGISTRY_CORRUPT for a file that is not a whole value (bad magic, size that does not
// match the file, data past kMaxValueDataSize).
LSTATUS DecodeValueFile(std::span<const std::uint8_t> image, DWORD& type, std::vector<std::uint8_t>& data);

// Reads the value file at `path` (never through a link).
LSTATUS ReadValueFile(const std::filesystem::path& path, DWORD& type, std::vector<std::uint8_t>& data);

// Replaces `folder`/`fileName` with `bytes`: written to a temporary file in the same folder,
// flushed to disk and renamed over the old file, so that a crash or failed write leaves the old
// file whole. A failed write removes its temporary file; temporary files that killed writers
// left in the folder are removed first.
LSTATUS ReplaceFileAtomically(const std::filesystem::path& folder, const std::string& fileName,
                              std::span<const std::uint8_t> bytes);

// Removes the temporary files (names beginning "%~") of the folder `dirFd` whose writers are
// gone. A writer holds a lock on its temporary file until the file has its final name, so a
// write in progress, of this process or another, is never touched; nor are links and entries
// that are not plain files.
void RemoveAbandonedTempFiles(int dirFd);

}  // namespace pexon::quillet
