/*
 * Answers each key-name text request from the program's text table.
 */
#include "ui/main/LanguageKeyTexts.h"

#include "app/TextTable.h"

namespace pexon {

std::u16string CLanguageKeyTexts::Text(std::string_view key) const { return pexon::Text(key); }

}  // namespace pexon
