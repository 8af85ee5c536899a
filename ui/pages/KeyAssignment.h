// A keyboard key's new function, chosen in the function picker, stored into the current
// profile's key table. Plain C++: the main window shows what it says and applies the keys.
#pragma once

#include <cstddef>

#include "keys/KeyEntry.h"
#include "macro/MacroList.h"
#include "profiles/Profile.h"

namespace pexon {

struct KeyAssignment {
    enum Outcome {
        kStored,       // the key holds the choice now
        kUnchanged,    // it held that key combination already (the second key aside)
        kMacroLimit,   // a new macro past the keyboard's limit: nothing changed
        kNoKey,        // no such key
    };
    Outcome outcome = kNoKey;
    // The key's function differs from its default one (its mark on the keyboard picture).
    bool bChanged = false;
};

// The distinct macros the first layer's 132 keys run, counting only macros the list holds.
std::size_t DistinctKeyMacros(const ProfileKeyboard& kb, const MacroList& macros);

// Whether an entry's function differs from the key's default one: the function code, the
// modifiers or either key. A key stroke without its kind's own value (0, 0xA0 or 0xA1) is the
// same key stroke.
bool DiffersFromDefault(const KeyEntry& entry, const KeyEntry& defaultEntry);

// Stores the choice for key nKey: the key's default entry with the choice's function code,
// macro id, modifiers and keys, and parameter. A key combination with the modifiers and first
// key the key holds already changes nothing. A macro the keys do not run yet is refused once
// they run nMacroLimit distinct macros.
KeyAssignment AssignKeyFunction(ProfileKeyboard& kb, int nKey, const KeyEntry& choice, const KeyEntry& defaultEntry,
                                const MacroList& macros, int nMacroLimit);

}  // namespace pexon
