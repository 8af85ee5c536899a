/*
 * Parses INI text into a map from folded section name to folded key to trimmed value. Load reads
 * the whole file as raw bytes and passes them to Parse. Get and HasSection fold their arguments
 * the same way Parse folds names, so lookups ignore ASCII case and surrounding whitespace. Lines
 * before the first valid header, lines without '=', and lines starting with ';' are dropped.
 */
#include "IniFile.h"

#include <fstream>
#include <sstream>

namespace pexon::skinpack {
namespace {

// Returns a view into the same buffer; a string of nothing but whitespace gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

// Only ASCII letters are lowered; other bytes, such as UTF-8 sequences, pass through unchanged.
// For example, " Sensor_1 " becomes "sensor_1".
std::string IniFile::Fold(std::string_view name) {
    std::string folded(Trim(name));
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& path) {
    // Binary mode keeps any '\r' of CRLF line ends, and Trim strips it from each line later.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

IniFile IniFile::Parse(std::string_view text) {
    IniFile ini;
    // Stays null until the first good header, so keys above it are dropped. The pointer into a
    // std::map node stays valid while later sections are inserted.
    std::map<std::string, std::string>* section = nullptr;
    // A UTF-8 byte-order mark would otherwise glue itself to the first section name.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        // The last line may lack a trailing newline.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close == std::string_view::npos) {
                section = nullptr;  // a broken header: its keys belong to no section
                continue;
            }
            // operator[] reuses an existing entry, so repeated headers merge into one section. Any
            // text after ']' is ignored, and "[ KB ]" folds to "kb".
            section = &ini.m_sections[Fold(line.substr(1, close - 1))];
            continue;
        }
        const auto eq = line.find('=');
        if (section == nullptr || eq == std::string_view::npos) continue;
        // Only the first '=' splits the line, so a value may itself contain '='. emplace never
        // overwrites, so the first occurrence of a key wins.
        section->emplace(Fold(line.substr(0, eq)), std::string(Trim(line.substr(eq + 1))));
    }
    return ini;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
    const auto s = m_sections.find(Fold(section));
    if (s == m_sections.end()) return std::nullopt;
    const auto k = s->second.find(Fold(key));
    if (k == s->second.end()) return std::nullopt;
    return k->second;
}

bool IniFile::HasSection(std::string_view section) const {
    return m_sections.count(Fold(section)) != 0;
}

}  // namespace pexon::skinpack
