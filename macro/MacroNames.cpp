/*
 * Validates macro and folder names and turns them into path components and back. CheckTypedName
 * cuts any typed name at its last dot, and LabelOfDiskName cuts only a macro's. Both then require
 * IsSafeLibraryName, which LibraryChildPath also requires before joining a name to its parent.
 */
#include "macro/MacroNames.h"

#include "platform/Text.h"

namespace pexon {
namespace {

bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

// A high surrogate must be followed directly by a low one, and the pair is then skipped. A lone
// low surrogate, or a high one at the end of the name, fails.
bool HasHalfSurrogate(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool IsSafeLibraryName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxLabelUnits) return false;
    if (name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (c == u'/' || c == u'\\' || IsControl(c)) return false;
    }
    return !HasHalfSurrogate(name);
}

bool IsNewLibraryName(std::u16string_view name) {
    // The limit is on UTF-8 bytes. A name of 244 units passes only when it is all ASCII, while 100
    // characters of three bytes each make 300 bytes and fail.
    return IsSafeLibraryName(name) && Utf16ToUtf8(name).size() <= kMaxNewNameBytes;
}

bool IsWalkedFolderName(std::u16string_view name) {
    return !name.empty() && name[0] != u'.' && name[0] != u'$';
}

std::optional<std::u16string> CheckTypedName(std::u16string_view typed, LibraryEntry kind) {
    if (typed.empty()) return std::nullopt;
    if (typed.find_first_of(kForbiddenNameChars) != std::u16string_view::npos) return std::nullopt;
    // Without a dot, rfind gives npos and substr keeps the whole name. "abc.mck" gives "abc",
    // while ".mck" gives an empty name that IsNewLibraryName then refuses.
    std::u16string name(typed.substr(0, typed.rfind(u'.')));
    if (!IsNewLibraryName(name)) return std::nullopt;
    if (kind == LibraryEntry::Folder && !IsWalkedFolderName(name)) return std::nullopt;
    return name;
}

std::optional<std::filesystem::path> LibraryChildPath(const std::filesystem::path& parent, std::u16string_view name,
                                                      LibraryEntry kind) {
    if (parent.empty() || !IsSafeLibraryName(name)) return std::nullopt;
    std::string component = Utf16ToUtf8(name);
    if (kind == LibraryEntry::Macro) component += ".mck";
    return parent / component;
}

std::u16string NameOfPath(const std::filesystem::path& path) { return Utf8ToUtf16(path.filename().string()); }

std::optional<std::u16string> LabelOfDiskName(const std::filesystem::path& fileName, LibraryEntry kind) {
    const std::string raw = fileName.filename().string();
    std::u16string name = Utf8ToUtf16(raw);
    // A name that is not UTF-8 would come back as another file name when its path is built.
    if (Utf16ToUtf8(name) != raw) return std::nullopt;
    if (kind == LibraryEntry::Macro) {
        // Only the part from the last dot is cut, so "a.b.mck" gives "a.b".
        if (const size_t dot = name.rfind(u'.'); dot != std::u16string::npos) name.resize(dot);
    }
    if (!IsSafeLibraryName(name)) return std::nullopt;
    return name;
}

}  // namespace pexon
