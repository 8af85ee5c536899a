// The keys of a profile that can run a macro, in the one order export and import walk them:
// the mouse's three key modes (21 buttons each), then the keyboard's 150 entries.
#pragma once

#include <cstdint>
#include <functional>

#include "profiles/Profile.h"

namespace pexon {

constexpr size_t kMacroKeyCount = kProMsKeyModes * kProMsButtons + kProKbKeySlots;  // 213

// Entry n of that walk (n < kMacroKeyCount).
KeyEntry& MacroKeyAt(Profile& profile, size_t n);
const KeyEntry& MacroKeyAt(const Profile& profile, size_t n);

// True when the entry runs a macro (function kind 5).
bool RunsMacro(const KeyEntry& entry);

// True when any of the mouse's three key modes or the keyboard's key layer runs the macro
// with that id; the macro library refuses to delete such a macro.
bool IsMacroAssigned(const Profile& profile, uint32_t macroId);

}  // namespace pexon
