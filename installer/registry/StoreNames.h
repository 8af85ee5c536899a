// How key and value names become file names in the file-backed registry.
//
// A key is a folder named after the key, with '%', '/' and control bytes written as %XX
// (upper-case hex); a value is a file named "%=" followed by the value's name written the
// same way. An encoded key name never holds "%=" (its '%' is always followed by two hex
// digits), so a key and a value never share a file name, and no name can reach outside the
// folder of its key. Files whose names begin with "%~" are writes in progress.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexon::quillet {

inline constexpr std::string_view kValueFilePrefix = "%=";
inline constexpr std::string_view kTempFilePrefix = "%~";

// Names longer than this many bytes once encoded do not fit one file name.
inline constexpr std::size_t kMaxStoreNameBytes = 250;

std::string EncodeStoreName(std::string_view utf8);

// The name a file or folder stands for; nullopt for a name this store would not have written
// (a stray '%', or an escape where none is needed), so two entries never stand for one name.
std::optional<std::string> DecodeStoreName(std::string_view onDisk);

}  // namespace pexon::quillet
