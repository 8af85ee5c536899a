/*
 * Resolves a profile's mouse key mode against the sensor's mode count and stores a new one,
 * reporting whether it changed.
 */
#include "profiles/edits/KeyMode.h"

#include <algorithm>

#include "platform/Text.h"

namespace pexon {

int KeyModeCount(const SensorCfg* sensor) {
    return sensor ? std::clamp(sensor->modeCount, 1, int(kProMsKeyModes)) : 1;
}

int EffectiveKeyMode(const ProfileMouse& ms, const SensorCfg* sensor) {
    // Example: a stored mode 5 on a mouse with three modes reads as 2; comparing as unsigned also
    // bounds any huge stored value.
    return int(std::min<uint32_t>(ms.curKeyMode, uint32_t(KeyModeCount(sensor) - 1)));
}

EditResult SetKeyMode(Profile& profile, int nMode, const SensorCfg* sensor) {
    const int nModes = KeyModeCount(sensor);
    if (nMode < 0 || nMode >= nModes) {
        return EditResult::Refused(FormatU16("the mouse has key modes 1 to %d", nModes));
    }
    // Setting the mode already stored is still a stored result, with bChanged false.
    const bool bChanged = profile.ms.curKeyMode != uint32_t(nMode);
    profile.ms.curKeyMode = uint32_t(nMode);
    return EditResult::Stored(ProfileBlock::Mouse, 0, bChanged);
}

}  // namespace pexon
