// Changes one value of a copied catalogue file (Cfg.ini) for a test, keeping every other byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "tests/support/TempFolder.h"

namespace pexon::test {

// Sets the first "key=..." line of `file` to "key=value"; the key must be there already.
inline void SetConfigValue(const std::filesystem::path& file, const std::string& key, const std::string& value) {
    std::string text = ReadText(file);
    const std::regex line("(^|\n)" + key + "=[^\r\n]*");
    ASSERT_TRUE(std::regex_search(text, line)) << key << " is not in " << file;
    text = std::regex_replace(text, line, "$1" + key + "=" + value, std::regex_constants::format_first_only);
    WriteText(file, text);
}

}  // namespace pexon::test
