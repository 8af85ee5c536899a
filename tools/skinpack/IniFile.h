// A small reader of the catalogue's INI files, just enough for the skin pack generator:
// "[section]" headers, "key=value" lines, ';' comments. Section and key names match without
// regard to ASCII case and the first occurrence of a key wins, as the program reads them.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pexon::skinpack {

class IniFile {
public:
    // Reads the file; nullopt when it cannot be opened.
    static std::optional<IniFile> Load(const std::filesystem::path& path);
    static IniFile Parse(std::string_view text);

    // The trimmed value, or nullopt when the section or key is absent.
    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;

private:
    static std::string Fold(std::string_view name);

    // folded section -> folded key -> value
    std::map<std::string, std::map<std::string, std::string>> m_sections;
};

}  // namespace pexon::skinpack
