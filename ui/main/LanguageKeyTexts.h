// Key names in the user's language: the key-name functions ask for texts through KeyTexts,
// and the windows answer from the program's language table.
#pragma once

#include "keys/NameSources.h"

namespace pexon {

class CLanguageKeyTexts final : public KeyTexts {
public:
    std::u16string Text(std::string_view key) const override;
};

}  // namespace pexon
