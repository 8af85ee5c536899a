// Names of key combinations (modifier byte, key1, key2) and the one key an entry stands for.
#pragma once

#include <cstdint>
#include <string>

#include "keys/KeyEntry.h"
#include "keys/NameSources.h"

namespace pexon {

// Left and right modifiers by name ("L-Ctrl + R-Shift + A"), then key1 and key2 when set.
std::u16string ComboName(uint8_t bModifier, uint8_t key1, uint8_t key2, const KeyTexts& texts);
// One name per modifier pair ("Ctrl + Shift + A"), as the function picker shows combinations.
std::u16string ComboNameShort(uint8_t bModifier, uint8_t key1, uint8_t key2, const KeyTexts& texts);

// The virtual-key code of a kind-2 entry: key1 when no modifier is set, otherwise the first set
// modifier (left Ctrl, right Ctrl, left Shift, right Shift, left Alt, right Alt, left Win,
// right Win); 0 for other kinds or an empty combination.
uint8_t KeyOfEntry(const KeyEntry& entry);

}  // namespace pexon
