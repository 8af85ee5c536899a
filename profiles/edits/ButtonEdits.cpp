/*
 * Checks and stores a mouse button's function in a profile, against a button layout read from the
 * global catalogue state. CurrentButtonLayout gathers the button and key-mode counts, the
 * locked-button mask and, per key mode, the buttons whose slot carries the mouse's identity.
 * AssignToButton validates the place, applies the key-mode-switch rules on a copy of the whole key
 * table, refuses when a touched key mode would lose its left click, and only then copies the table
 * back, reporting whether any entry differed. The set and reset wrappers first require a mouse
 * sensor and then use the current layout.
 */
#include "profiles/edits/ButtonEdits.h"

#include <algorithm>
#include <iterator>

#include "catalogue/MouseMatrix.h"
#include "platform/Text.h"
#include "profiles/edits/EditSupport.h"

namespace pexon {
namespace {

// A blank record lacks the magic number or has id 0.
bool IsProfile(const Profile& profile) { return profile.dwMagicNumber == kProfileMagic && profile.profileId != 0; }

bool HoldsLeftClick(const KeyEntry (&mode)[kProMsButtons], int nButtons) {
    return std::any_of(mode, mode + nButtons, [](const KeyEntry& e) { return e.funid == kFunLeftClick; });
}

}  // namespace

ButtonLayout CurrentButtonLayout() {
    ButtonLayout layout;
    layout.defaults = gVar.ms.keyTable;
    if (const SensorCfg* s = gVar.pSensorCfg) {
        // Without a sensor, nButtons stays 0, so every button is refused as not shown.
        layout.nButtons = std::clamp(s->buttonCount, 0, kMouseButtons);
        layout.nModes = std::clamp(s->modeCount, 1, kMouseKeyModes);
        layout.keyMask = s->keyMask;
    }
    if (const std::optional<MouseMatrixShape> shape = MouseMatrixShapeOf(gVar.MsFw)) {
        for (int m = 0; m < kMouseKeyModes; ++m) {
            for (int b = 0; b < layout.nButtons; ++b) {
                // Every key mode is tested with the mode-1 default's matrix index, the same index
                // AssignToButton gives any stored entry.
                if (SlotHoldsIdentity(*shape, m, layout.defaults[0][b].nMatrixIndex)) layout.identityMask[m] |= 1u << b;
            }
        }
    }
    return layout;
}

std::u16string IdentitySlotReason(int nMode, int nButton) {
    return FormatU16("button %d of key mode %d holds the mouse's identity on this model and can have no function",
                     nButton + 1, nMode + 1);
}

EditResult AssignToButton(Profile& profile, const ButtonLayout& layout, int nMode, int nButton, KeyEntry entry) {
    if (!IsProfile(profile) || !layout.defaults) return EditResult::Refused(u"there is no profile to change");
    // Clamped again because a caller may pass its own layout.
    const int nShown = std::clamp(layout.nButtons, 0, kMouseButtons);
    const int nModes = std::clamp(layout.nModes, 1, kMouseKeyModes);
    if (nMode < 0 || nMode >= nModes) return edits::InvalidKeyMode(nMode, nModes);
    if (nButton < 0 || nButton >= nShown) {
        return EditResult::Refused(FormatU16("invalid button '%d': the mouse has buttons 1 to %d", nButton + 1, nShown));
    }
    // nButton is below nShown, at most 21 here, so the shift stays inside 32 bits.
    if (layout.keyMask & (1u << nButton)) {
        return EditResult::Refused(FormatU16("button %d of this mouse cannot be given another function", nButton + 1));
    }

    // The identity bytes at the end of the report would overwrite whatever is stored there.
    for (int m = 0; m < nModes; ++m) {
        // A switch goes into every mode, so every mode's identity slot blocks it; any other
        // function is blocked only by the target mode's.
        if ((m == nMode || entry.funid == kFunModeSwitch) && layout.HoldsIdentity(m, nButton)) {
            return EditResult::Refused(IdentitySlotReason(m, nButton));
        }
    }
    entry.nMatrixIndex = layout.defaults[0][nButton].nMatrixIndex;
    // Work on a copy: a change that would leave a mode without a left click changes nothing.
    KeyEntry keys[kProMsKeyModes][kProMsButtons];
    std::copy(&profile.ms.keys[0][0], &profile.ms.keys[0][0] + std::size(keys) * kProMsButtons, &keys[0][0]);
    bool touched[kProMsKeyModes] = {};
    auto store = [&](int m, const KeyEntry& e) {
        keys[m][nButton] = e;
        touched[m] = true;
    };
    if (entry.funid == kFunModeSwitch) {
        // Written into all key modes, including ones past nModes.
        for (int m = 0; m < kMouseKeyModes; ++m) store(m, entry);
    } else {
        const bool bWasSwitch = std::any_of(std::begin(keys), std::end(keys), [nButton](const auto& mode) {
            return mode[nButton].funid == kFunModeSwitch;
        });
        // Replacing a switch restores the defaults in all modes first, so no mode keeps a switch
        // the other modes lost.
        if (bWasSwitch) {
            for (int m = 0; m < kMouseKeyModes; ++m) store(m, layout.defaults[m][nButton]);
        }
        store(nMode, entry);
    }
    for (int m = 0; m < kMouseKeyModes; ++m) {
        // Key modes the mouse does not have are not checked.
        if (touched[m] && m < nModes && !HoldsLeftClick(keys[m], nShown)) {
            return EditResult::Refused(edits::LanguageText("tc_ms12", u"At least one button must keep the left click."));
        }
    }
    // Entries are compared byte for byte, so any differing field counts as a change.
    const bool bChanged = !std::equal(&keys[0][0], &keys[0][0] + std::size(keys) * kProMsButtons, &profile.ms.keys[0][0],
                                      [](const KeyEntry& a, const KeyEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; });
    std::copy(&keys[0][0], &keys[0][0] + std::size(keys) * kProMsButtons, &profile.ms.keys[0][0]);
    return EditResult::Stored(ProfileBlock::Mouse, APPLY_KEYS, bChanged);
}

EditResult SetButtonFunction(Profile& profile, int nMode, int nButton, const KeyEntry& entry) {
    std::u16string why;
    if (!edits::MouseSensor(why)) return EditResult::Refused(why);
    return AssignToButton(profile, CurrentButtonLayout(), nMode, nButton, entry);
}

EditResult ResetButtonFunction(Profile& profile, int nMode, int nButton) {
    std::u16string why;
    if (!edits::MouseSensor(why)) return EditResult::Refused(why);
    const ButtonLayout layout = CurrentButtonLayout();
    // Out of range, the default is not read: AssignToButton refuses the place.
    const bool bPlace = nMode >= 0 && nMode < kMouseKeyModes && nButton >= 0 && nButton < kMouseButtons;
    // A place out of range gets an empty entry, and AssignToButton then refuses the place.
    return AssignToButton(profile, layout, nMode, nButton, bPlace ? layout.defaults[nMode][nButton] : KeyEntry{});
}

}  // namespace pexon
