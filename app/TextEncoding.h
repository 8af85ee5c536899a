// Reading the language file's bytes into UTF-8: the byte-order mark, else the encoding the
// document names, else UTF-8 for a document that starts with "<", else the 8-bit code page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pexon {

// Linux has no "system 8-bit code page"; the Western Windows code page is the one a language
// file written without any encoding information most likely uses.
inline constexpr const char* kFallbackCodePage = "WINDOWS-1252";

struct DetectedEncoding {
    std::string name;      // "UTF-8", "UTF-16LE", "UTF-16BE" or a name iconv knows
    size_t markSize = 0;   // bytes of the byte-order mark to skip
};

DetectedEncoding DetectTextEncoding(std::string_view bytes);

// The encoding named by the XML declaration's encoding attribute, else by an HTML meta
// charset; empty when none is named (or the name is unusable here).
std::string DeclaredEncoding(std::string_view bytes);

// Converts with iconv; undecodable bytes become U+FFFD. Returns false when iconv does not
// know the encoding.
bool ConvertToUtf8(std::string_view bytes, const std::string& encoding, std::string& out);

// The whole file as UTF-8 by the rules above, with every zero character dropped.
std::string DecodeTextBytes(std::string_view bytes);

}  // namespace pexon
