// Text conversion for Quillet: registry names and messages are UTF-16, file names and the
// debug output UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pexon::quillet {

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// As Utf16ToUtf8, but an unpaired surrogate gives nullopt: two different names must never
// turn into the same file name.
std::optional<std::string> Utf16ToUtf8Strict(std::u16string_view utf16);

// Compares ignoring the case of the ASCII letters, as key and class names are matched.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);

}  // namespace pexon::quillet
