// Reading the first bytes of a file the program keeps (pro.dct, curid.dct, .bk). Sizes found
// on disk are never trusted: at most `limit` bytes are read, whatever the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace pexon {

// Fills `out` with at most `limit` bytes from the start of the file. An error code means the
// file could not be opened (or a read failed); `out` then holds what was read before.
std::error_code ReadFilePrefix(const std::filesystem::path& path, size_t limit, std::vector<uint8_t>& out);

}  // namespace pexon
