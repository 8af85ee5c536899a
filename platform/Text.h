// Text helpers: the program keeps user-visible text as UTF-16 (so limits such as "at most
// 19 characters" hold as written) and talks to the system, files and logs in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pexon {

// Invalid sequences become U+FFFD; nothing is dropped silently.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8.
void AppendUtf8(std::string& out, char32_t codePoint);

// printf-style formatting into UTF-8 or UTF-16 (arguments as for printf; %s takes UTF-8).
std::string FormatUtf8(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::u16string FormatU16(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Case-insensitive comparison of the ASCII letters only, as catalogue names are matched.
bool EqualsNoCaseAscii(std::string_view a, std::string_view b);
// Case-insensitive comparison of UTF-16 text (simple one-to-one case folding of the Basic
// Multilingual Plane letters the program's titles use: Latin, Greek, Cyrillic).
char16_t FoldCase(char16_t c);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace pexon
