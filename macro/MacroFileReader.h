// Reading one .mck file from outside, with the checks every reader makes in this order:
// the length (at least 834 bytes; only the first 834 count), the decoding, the magic and
// the mouse actions the configuration allows.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "macro/MacroRecord.h"

namespace pexon {

enum class MacroReadStatus {
    Ok,
    CannotOpen,      // error holds the system error
    TooShort,        // fewer than 834 bytes; error holds the read error or 0
    BadMagic,
    UnsupportedKey,
};

struct MacroReadResult {
    MacroReadStatus status = MacroReadStatus::CannotOpen;
    int error = 0;
    MacroRecord record{};
};

enum class MacroOpenMode {
    // Import of a chosen file: read-only is enough.
    ReadOnly,
    // A file of the library: opened for reading and writing, so a read-only file (no write
    // permission for anyone, like a read-only attribute) is left out; a symlink is never
    // followed.
    LibraryFile,
};

MacroReadResult ReadMacroFile(const std::filesystem::path& path, uint32_t mask, MacroOpenMode mode);

// The checks alone, on bytes already read.
MacroReadResult CheckMacroFileBytes(std::span<const uint8_t> bytes, uint32_t mask);

}  // namespace pexon
