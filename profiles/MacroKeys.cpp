/*
 * Maps a walk index to the function-code and macro-id fields inside the profile by subtracting
 * each section's size in turn. The const overload reuses the mutable one, and the assigned check
 * scans every entry through MacroIdAt.
 */
#include "profiles/MacroKeys.h"

namespace pexon {

MacroKeyRef MacroKeyAt(Profile& profile, size_t n) {
    if (n < kMacroKeyMouse) {
        // Mouse entries go mode by mode: n = 22 gives mode 22/21 = 1, button 22%21 = 1.
        KeyEntry& key = profile.ms.keys[n / kProMsButtons][n % kProMsButtons];
        return {&key.funid, &key.dwMacroId};
    }
    n -= kMacroKeyMouse;
    if (n < kMacroKeyKeyboard) {
        KeyEntry& key = profile.kb.keys[n];
        return {&key.funid, &key.dwMacroId};
    }
    n -= kMacroKeyKeyboard;
    if (n < kMacroKeyFnLayer) {
        KeyFnHalf& fn = profile.kb.keys[n].fn;
        return {&fn.funid, &fn.dwMacroId};
    }
    n -= kMacroKeyFnLayer;
    KeyEntry& gesture = profile.kb.gestures[n];
    return {&gesture.funid, &gesture.dwMacroId};
}

ConstMacroKeyRef MacroKeyAt(const Profile& profile, size_t n) {
    // The cast only shares the index arithmetic; the fields come back as const pointers and
    // nothing is written.
    const MacroKeyRef ref = MacroKeyAt(const_cast<Profile&>(profile), n);
    return {ref.funid, ref.macroId};
}

bool RunsMacro(const KeyEntry& entry) { return KindOf(entry.funid) == kKindMacro; }
bool RunsMacro(ConstMacroKeyRef key) { return KindOf(*key.funid) == kKindMacro; }
bool RunsMacro(MacroKeyRef key) { return KindOf(*key.funid) == kKindMacro; }

uint32_t MacroIdAt(const Profile& profile, size_t n) {
    const ConstMacroKeyRef key = MacroKeyAt(profile, n);
    return RunsMacro(key) ? *key.macroId : 0;
}

bool IsMacroAssigned(const Profile& profile, uint32_t macroId) {
    // MacroIdAt gives 0 for entries that run no macro, so id 0 can never count as assigned.
    if (macroId == 0) return false;
    for (size_t n = 0; n < kMacroKeyCount; ++n) {
        if (MacroIdAt(profile, n) == macroId) return true;
    }
    return false;
}

}  // namespace pexon
