/*
 * Parse decodes the bytes to UTF-16, splits them into lines and fills a section vector plus an
 * index from case-folded names to positions. Find folds the asked section and key the same way, so
 * any case matches. GetString cuts the found value or the default to the caller's buffer. GetInt
 * reads through GetString with a 30-character buffer, then hands the text to ProfileIntFromText.
 */
#include "catalogue/IniFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/Text.h"

namespace pexon {
namespace {

// Carriage return and line feed are absent because Parse has already split lines on them.
bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Stored names and asked names both pass through this, so "cfg" and "CFG" meet as one map key.
std::u16string Fold(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out) c = FoldCase(c);
    return out;
}

std::u16string FoldUtf8(std::string_view s) { return Fold(Utf8ToUtf16(s)); }

// A value written in quotes reads without them, as the profile reader gives it.
std::u16string_view StripQuotes(std::u16string_view v) {
    // The two ends must be the same quote: "'x\"" stays as written, and a lone quote character is
    // kept.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) {
        return v.substr(1, v.size() - 2);
    }
    return v;
}

std::u16string DecodeFileText(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return Utf8ToUtf16(bytes.substr(3));
    // UTF-16LE after its mark: byte pairs are low byte first, so 41 00 gives u'A'; an odd last
    // byte is dropped by the i + 1 bound.
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
        std::u16string out;
        out.reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            out.push_back(char16_t(static_cast<unsigned char>(bytes[i]) |
                                   (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        }
        return out;
    }
    // Without a mark the bytes are taken as UTF-8.
    return Utf8ToUtf16(bytes);
}

// Cuts to what a buffer of bufferSize characters holds, never leaving half a surrogate pair.
std::u16string CutToBuffer(std::u16string_view s, size_t bufferSize) {
    if (bufferSize == 0) return {};
    // Example with bufferSize 30: a 29-character value fits whole; a 40-character value keeps 29,
    // or 28 when its 29th character is a high surrogate.
    if (s.size() < bufferSize) return std::u16string(s);
    size_t keep = bufferSize - 1;
    if (keep > 0 && s[keep - 1] >= 0xD800 && s[keep - 1] <= 0xDBFF) --keep;
    return std::u16string(s.substr(0, keep));
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path) {
    std::error_code ec;
    // A directory or a missing path gives an empty catalogue; the error_code keeps the query from
    // throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return IniFile();
    std::ifstream in(path, std::ios::binary);
    if (!in) return IniFile();
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes);
}

IniFile IniFile::Parse(std::string_view bytes) {
    IniFile ini;
    const std::u16string text = DecodeFileText(bytes);
    // Index of the section that receives keys; none before the first header, and none for a
    // repeated header, since the first section of a name is the one the reader sees.
    constexpr size_t kNoSection = size_t(-1);
    size_t current = kNoSection;
    size_t pos = 0;
    // The <= bound also handles a last line with no line end. In CRLF text the '\n' after each
    // '\r' yields an empty line that is skipped.
    while (pos <= text.size()) {
        size_t end = text.find_first_of(u"\r\n", pos);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string_view line = Trim(std::u16string_view(text).substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            std::u16string_view name = line.substr(1);
            // Text after ']' is ignored; a header without ']' takes the rest of the line as its
            // name.
            if (const size_t close = name.find(u']'); close != std::u16string_view::npos) name = name.substr(0, close);
            name = Trim(name);
            // emplace leaves an existing entry alone, so a repeated name keeps pointing at its
            // first section.
            const auto [it, added] = ini.m_index.emplace(Fold(name), ini.m_sections.size());
            if (added) {
                ini.m_sections.push_back(Section{std::u16string(name), {}});
                current = it->second;
            } else {
                current = kNoSection;
            }
            continue;
        }
        const size_t eq = line.find(u'=');
        // Lines before any header, lines after a repeated header and lines without '=' add
        // nothing.
        if (current == kNoSection || eq == std::u16string_view::npos) continue;
        const std::u16string_view key = Trim(line.substr(0, eq));
        if (key.empty()) continue;
        const std::u16string_view value = StripQuotes(Trim(line.substr(eq + 1)));
        // emplace keeps the first value of a key; later duplicates in the same section are
        // ignored.
        ini.m_sections[current].values.emplace(Fold(key), std::u16string(value));
    }
    return ini;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const auto it = m_index.find(FoldUtf8(name));
    // The pointer stays valid while this IniFile lives, since m_sections never changes after
    // Parse.
    return it == m_index.end() ? nullptr : &m_sections[it->second];
}

std::optional<std::u16string> IniFile::Find(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    const auto it = s->values.find(FoldUtf8(key));
    if (it == s->values.end()) return std::nullopt;
    return it->second;
}

std::u16string IniFile::GetString(std::string_view section, std::string_view key, std::u16string_view def,
                                  size_t bufferSize) const {
    const std::optional<std::u16string> value = Find(section, key);
    // The default is cut exactly like a found value.
    return CutToBuffer(value ? std::u16string_view(*value) : def, bufferSize);
}

int32_t IniFile::GetInt(std::string_view section, std::string_view key, int32_t def) const {
    // The integer reader reads the text into a buffer of 30 characters first; an empty value
    // reads like an absent one there.
    const std::u16string text = GetString(section, key, u"", 30);
    if (text.empty()) return def;
    return ProfileIntFromText(text);
}

int32_t ProfileIntFromText(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    uint32_t base = 10;
    // "0x" counts only after the sign, so "-0x10" gives -16; "0x" alone gives 0.
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        uint32_t digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = uint32_t(c - u'0');
        } else if (base == 16 && c >= u'a' && c <= u'f') {
            digit = uint32_t(c - u'a' + 10);
        } else if (base == 16 && c >= u'A' && c <= u'F') {
            digit = uint32_t(c - u'A' + 10);
        } else {
            break;
        }
        // Example: "4294967297" wraps to 1.
        value = value * base + digit;  // wraps in 32 bits, as the system's reader does
    }
    // Negation is done unsigned and cast back: "-5" becomes 0xFFFFFFFB, which reads as -5.
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

}  // namespace pexon
