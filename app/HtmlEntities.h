// Character references in language texts: the five XML entities, decimal and hexadecimal
// numeric references and every named entity of HTML 4 (translators copy texts from web pages).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pexon {

struct NamedEntity {
    const char* name;
    char32_t codePoint;
};

// The table: the 252 entities of HTML 4 and "apos" of XML.
inline constexpr size_t kNamedEntityCount = 253;
const NamedEntity* NamedEntities();

std::optional<char32_t> LookupNamedEntity(std::string_view name);

// Decodes every reference in UTF-8 text. Unknown names and references without their closing
// ";" stay as written; a numeric reference to no character (a surrogate, beyond U+10FFFF)
// becomes U+FFFD and one to the zero character is dropped.
std::string DecodeCharacterReferences(std::string_view text);

}  // namespace pexon
