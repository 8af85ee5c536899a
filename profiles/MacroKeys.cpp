#include "profiles/MacroKeys.h"

namespace pexon {

const KeyEntry& MacroKeyAt(const Profile& profile, size_t n) {
    constexpr size_t kMouseKeys = kProMsKeyModes * kProMsButtons;
    if (n < kMouseKeys) return profile.ms.keys[n / kProMsButtons][n % kProMsButtons];
    return profile.kb.keys[n - kMouseKeys];
}

KeyEntry& MacroKeyAt(Profile& profile, size_t n) {
    return const_cast<KeyEntry&>(MacroKeyAt(static_cast<const Profile&>(profile), n));
}

bool RunsMacro(const KeyEntry& entry) { return KindOf(entry.funid) == kKindMacro; }

bool IsMacroAssigned(const Profile& profile, uint32_t macroId) {
    for (size_t n = 0; n < kMacroKeyCount; ++n) {
        const KeyEntry& entry = MacroKeyAt(profile, n);
        if (RunsMacro(entry) && entry.dwMacroId == macroId) return true;
    }
    return false;
}

}  // namespace pexon
