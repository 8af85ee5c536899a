// A keyboard key's function: the key keeps its place, picture rectangle and Fn layer from its
// catalogue entry, and takes the chosen function over it; a new macro is refused once the
// keys run as many distinct macros as the keyboard holds (tc_msg26).
#pragma once

#include <cstddef>

#include "keys/KeyEntry.h"
#include "macro/MacroList.h"
#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"
#include "profiles/edits/KeyboardMacroArea.h"

namespace pexon {

// The distinct macros the first layer's 132 keys run, counting only macros the list holds.
std::size_t DistinctKeyMacros(const ProfileKeyboard& kb, const MacroList& macros);

// Whether an entry's function differs from the key's default one: the function code, the
// modifiers or either key. A key stroke without its kind's own value (0, 0xA0 or 0xA1) is the
// same key stroke.
bool DiffersFromDefault(const KeyEntry& entry, const KeyEntry& defaultEntry);

// Stores the choice for key nKey (from 0): the key's whole default entry (its Fn-layer
// function too) with the choice's function code, macro id, modifiers and keys, and
// parameter. A key combination with the modifiers and first key the key holds already changes
// nothing (stored, bChanged false). A macro the keys do not run yet is refused once they run
// nMacroLimit distinct macros.
EditResult AssignKeyFunction(ProfileKeyboard& kb, int nKey, const KeyEntry& choice, const KeyEntry& defaultEntry,
                             const MacroList& macros, int nMacroLimit);

// The same on a profile with the catalogue's keyboard: its key table and macro limit.
EditResult AssignKeyFunction(Profile& profile, int nKey, const KeyEntry& choice, const MacroList& macros);
// The key's catalogue default, by the same rule.
EditResult ResetKeyFunction(Profile& profile, int nKey, const MacroList& macros);

}  // namespace pexon
