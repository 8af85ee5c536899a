// The name of a virtual-key code as the program shows it on keys, in combinations and in
// macros.
#pragma once

#include <cstdint>
#include <string>

#include "keys/KeyboardLayout.h"
#include "keys/NameSources.h"

namespace pexon {

// Named keys by their fixed names, the three mouse buttons by the language texts, 255 empty,
// any other code by the character its key types in the session's keyboard layout (empty when
// no key has the code or the key types nothing visible).
std::u16string KeyName(uint32_t vk, const KeyTexts& texts);
// The same against a given layout.
std::u16string KeyName(uint32_t vk, const KeyTexts& texts, const CKeyboardLayout& layout);

}  // namespace pexon
