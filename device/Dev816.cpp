/*
 * Keyboard model that hands all encoding to the keyboard helpers. Key codes go through KbKeyCode
 * with the macro list set by SetMacroList. Macros are encoded into the device macro buffer, and an
 * apply packs driver, snapshot, progress target, flags and the pending reset into a KbApplyContext
 * for KbApply.
 */
#include "device/Dev816.h"

#include "catalogue/GlobalVars.h"
#include "device/keyboard/KbApply.h"
#include "device/keyboard/KbKeyCode.h"
#include "profiles/ProfileDefaults.h"

namespace pexon {

CDev816::CDev816(std::unique_ptr<CDrv816> driver) : CHidDev(kKeyboardFamily, std::move(driver)) {}

void CDev816::LoadDefaults(Profile& profile) { pexon::LoadDefaults(profile, ProfileBlock::Keyboard); }

int32_t CDev816::keyinfo_to_hardware_code(const KeyEntry& key) {
    return static_cast<int32_t>(KbKeyCode(key, m_pMacros));
}

int CDev816::StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* out, size_t capacity) {
    // A missing buffer or a non-positive hwParam buffer size yields 0 bytes.
    if (out == nullptr || hwParam.nMacroBufferSize <= 0) return 0;
    return KbMacroToDevice(macro, std::span(out, capacity), size_t(hwParam.nMacroBufferSize));
}

int CDev816::ApplySetting(ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg, uint32_t flags) {
    if (snapshot.profile.profileId == 0) return 0;
    // resetPending is read into the context once, then cleared whatever KbApply returns.
    KbApplyContext context{Drv(), snapshot, progress, progressMsg, flags, resetPending.load() != 0};
    const int result = KbApply(context);
    resetPending = 0;
    return result;
}

}  // namespace pexon
