// The language texts: every user-visible text by its key, read once from text.xml.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace pexon {

enum class TextLoadStatus { Loaded, Unreadable, TooLarge, Malformed };

struct TextLoadResult {
    TextLoadStatus status = TextLoadStatus::Loaded;
    std::string detail;  // why nothing was loaded, for tools (the program itself stays silent)
};

class TextTable {
public:
    // Replaces every text. A file that cannot be read or is not a well-formed document loads
    // nothing: every text is then empty.
    TextLoadResult Load(const std::filesystem::path& path);
    TextLoadResult LoadFromBytes(std::string_view bytes);
    void Clear() { m_texts.clear(); }

    // Empty for a missing or unknown key.
    const std::u16string& Get(std::string_view key) const;
    // Number n of a numbered array ("tc_msg", 5 → tc_msg5).
    const std::u16string& Get(std::string_view prefix, int number) const;

private:
    std::map<std::string, std::u16string, std::less<>> m_texts;
};

// The program's one table.
TextTable& Texts();

// Fills the program's table; never fails towards the caller.
void LoadTexts(const std::filesystem::path& path);
const std::u16string& Text(std::string_view key);
const std::u16string& Text(std::string_view prefix, int number);

}  // namespace pexon
