/*
 * Checks and splits backslash-separated key paths: CheckKeyPath tests the whole path's length,
 * then walks the parts from SplitKeyPath and refuses any that are empty, dot-only or hold control
 * characters.
 */
#include "installer/registry/Registry.h"

namespace pexon::quillet {

// Keeps empty components, so a path a\\b gives "a", "", "b" and a trailing '\' gives an empty last
// part; that is how CheckKeyPath finds them.
std::vector<std::u16string_view> SplitKeyPath(std::u16string_view subKey) {
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t sep = subKey.find(u'\\', start);
        parts.push_back(subKey.substr(start, sep == std::u16string_view::npos ? std::u16string_view::npos : sep - start));
        if (sep == std::u16string_view::npos) break;
        start = sep + 1;
    }
    return parts;
}

LSTATUS CheckKeyPath(std::u16string_view subKey) {
    if (subKey.size() > kMaxKeyPathLength) return ERROR_FILENAME_EXCED_RANGE;
    if (subKey.empty()) return ERROR_INVALID_PARAMETER;
    for (const std::u16string_view part : SplitKeyPath(subKey)) {
        if (part.empty() || part == u"." || part == u"..") return ERROR_INVALID_PARAMETER;
        for (const char16_t c : part) {
            if (c < 0x20 || c == 0x7F) return ERROR_INVALID_PARAMETER;
        }
    }
    return ERROR_SUCCESS;
}

}  // namespace pexon::quillet
