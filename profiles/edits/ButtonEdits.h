// The mouse buttons' functions per key mode: every key mode keeps a shown button with the
// left click, locked buttons keep theirs, and the key-mode switch sits on the same button in
// all modes.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/GlobalVars.h"
#include "keys/KeyEntry.h"
#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

inline constexpr FunctionCode kFunLeftClick = MakeFunid(kKindMouseButton, kMouseLeftClick);
inline constexpr FunctionCode kFunModeSwitch = MakeFunid(kKindSpecial, kSpecialModeSwitch);

// The mouse's buttons as the catalogue describes them: how many are shown and their default
// entries per key mode (the catalogue's current key tables).
struct ButtonLayout {
    int nButtons = 0;   // 0..21; buttons past it are hidden and do not count
    int nModes = 1;     // 1..3
    std::uint32_t keyMask = 0;  // bit i: button i cannot be reassigned
    // Per key mode, bit i: button i's slot holds the mouse's identity bytes there (the end of
    // its key-matrix report), so it can hold no function in that mode.
    std::uint32_t identityMask[kMouseKeyModes] = {};
    const KeyEntry (*defaults)[kMouseButtons] = nullptr;  // [3][21]

    bool HoldsIdentity(int nMode, int nButton) const {
        return nMode >= 0 && nMode < kMouseKeyModes && nButton >= 0 && nButton < kMouseButtons &&
               (identityMask[nMode] >> nButton & 1u) != 0;
    }
};

// Why a button can hold no function in a key mode: its slot carries the mouse's identity.
std::u16string IdentitySlotReason(int nMode, int nButton);
// From the current sensor; no buttons without one.
ButtonLayout CurrentButtonLayout();

// Stores `entry` for button nButton in key mode nMode (both from 0):
// - the key-mode switch goes to that button in all three modes (the mouse must be able to
//   leave any mode the same way);
// - any other function replaces a key-mode switch the button had in all three modes by each
//   mode's default first, then goes to mode nMode only;
// - the entry takes the button's matrix index from the mode-1 default.
// Refused, changing nothing, when a key mode of the mouse that the change touches would be
// left without a shown button holding the left click (tc_ms12), when the button is locked or
// not shown, the key mode is not the mouse's, or the profile is no profile (a blank record
// before the profiles are loaded).
EditResult AssignToButton(Profile& profile, const ButtonLayout& layout, int nMode, int nButton, KeyEntry entry);

// The same with the catalogue's current layout.
EditResult SetButtonFunction(Profile& profile, int nMode, int nButton, const KeyEntry& entry);
// The button's catalogue default in that key mode.
EditResult ResetButtonFunction(Profile& profile, int nMode, int nButton);

}  // namespace pexon
