// Crash-safe file writes: the bytes go to a temporary file in the same folder, are flushed to
// disk and renamed over the old file, so a crash or a full disk never leaves a half-written
// file and never loses the previous one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace pexon {

// Returns an empty error code on success; on failure the old file (if any) is untouched and
// no temporary file is left behind.
//
// The temporary file is named ".~px" and six random characters whatever the target is called,
// so a target whose name fills the system's 255 bytes can still be written. While a write
// runs, the temporary file is locked; a process killed mid-write leaves an unlocked one that
// RemoveStaleTemporaries clears.
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

// The first step of such a write for callers that fill the file themselves: a new, locked
// temporary file in `folder` (its path in `tmpPath`), or -1 with errno set. Keep the
// descriptor open until the file has been renamed into place or unlinked.
int CreateAtomicTemporary(const std::filesystem::path& folder, std::string& tmpPath);

// Whether a file name has the form of WriteFileAtomically's temporary files.
bool IsAtomicWriteTemporaryName(std::string_view fileName);

// Removes the temporary files directly in `folder` that no running write holds (left by a
// process that was killed or lost its power mid-write). Returns how many were removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& folder);

}  // namespace pexon
