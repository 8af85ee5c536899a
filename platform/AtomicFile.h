// Crash-safe file writes: the bytes go to a temporary file in the same folder, are flushed to
// disk and renamed over the old file, so a crash or a full disk never leaves a half-written
// file and never loses the previous one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace pexon {

// Returns an empty error code on success; on failure the old file (if any) is untouched and
// no temporary file is left behind.
std::error_code WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace pexon
