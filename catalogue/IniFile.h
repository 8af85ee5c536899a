// A catalogue file in the profile (INI) syntax, read once and then asked key by key the way
// the Windows profile functions answer: section and key names without regard to case, the
// first section and the first key of a name win, values trimmed of surrounding blanks and cut
// to the caller's buffer size, a missing file reads as an empty one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexon {

class IniFile {
public:
    IniFile() = default;

    // Reads the file; a missing or unreadable file gives an empty catalogue.
    static IniFile Load(const std::filesystem::path& path);
    // The file's bytes: UTF-8 with or without a byte-order mark, or UTF-16LE with its mark;
    // lines end in CRLF, LF or CR.
    static IniFile Parse(std::string_view bytes);

    // The value as stored (trimmed, one pair of surrounding quotes removed), or nullopt when
    // the section or the key is absent. A present empty value is an empty string.
    std::optional<std::u16string> Find(std::string_view section, std::string_view key) const;

    // The profile-string reader: the value, or `def` when the key is absent, cut to
    // bufferSize - 1 characters as a buffer of bufferSize characters (terminator included)
    // would hold it.
    std::u16string GetString(std::string_view section, std::string_view key, std::u16string_view def,
                             size_t bufferSize) const;

    // The profile-integer reader: `def` when the key is absent or its value is empty; else an
    // optional sign, then "0x" and hexadecimal digits or decimal digits, reading up to the
    // first other character ("abc" gives 0). Larger numbers wrap around in 32 bits.
    int32_t GetInt(std::string_view section, std::string_view key, int32_t def) const;

    size_t SectionCount() const { return m_sections.size(); }

private:
    struct Section {
        std::u16string name;
        // Keys folded to one case; the first occurrence of a key is kept.
        std::map<std::u16string, std::u16string> values;
    };

    const Section* FindSection(std::string_view name) const;

    std::vector<Section> m_sections;
    // Folded section name -> index in m_sections (the first section of a name).
    std::map<std::u16string, size_t> m_index;
};

// Reads the digits of a profile integer as the profile-integer reader does (see GetInt).
int32_t ProfileIntFromText(std::u16string_view text);

}  // namespace pexon
