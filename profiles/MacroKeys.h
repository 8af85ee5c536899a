// Every place in a profile that can run a macro, in the one order that the apply snapshot,
// Delete's assigned check, export and import walk them:
//   0..62     the mouse's three key modes (21 buttons each),
//   63..212   the keyboard's 150 entries (their own function),
//   213..362  the Fn-layer function of the same 150 keyboard entries,
//   363..369  the keyboard's 7 gesture keys.
// The first 213 are the walk .bk files were always written in; the Fn layer and the
// gesture keys come after them, so a profile that uses only the first ones exports exactly as
// before.
#pragma once

#include <cstdint>

#include "profiles/Profile.h"

namespace pexon {

constexpr size_t kMacroKeyMouse = kProMsKeyModes * kProMsButtons;                 // 63
constexpr size_t kMacroKeyKeyboard = kProKbKeySlots;                              // 150
constexpr size_t kMacroKeyFnLayer = kProKbKeySlots;                               // 150
constexpr size_t kMacroKeyGestures = kProGestures;                                // 7
constexpr size_t kMacroKeyCount = kMacroKeyMouse + kMacroKeyKeyboard + kMacroKeyFnLayer + kMacroKeyGestures;  // 370

// Where entry n of the walk keeps its function code and macro id. The Fn layer is a
// KeyFnHalf inside a keyboard KeyEntry, so the walk hands out these two fields rather than a
// whole KeyEntry.
struct MacroKeyRef {
    uint32_t* funid;
    uint32_t* macroId;
};
struct ConstMacroKeyRef {
    const uint32_t* funid;
    const uint32_t* macroId;
};

// Entry n of that walk (n < kMacroKeyCount).
MacroKeyRef MacroKeyAt(Profile& profile, size_t n);
ConstMacroKeyRef MacroKeyAt(const Profile& profile, size_t n);

// True when the entry runs a macro (function kind 5).
bool RunsMacro(const KeyEntry& entry);
bool RunsMacro(ConstMacroKeyRef key);
bool RunsMacro(MacroKeyRef key);

// The macro id entry n runs, or 0 when it runs no macro.
uint32_t MacroIdAt(const Profile& profile, size_t n);

// True when any entry of the walk (mouse key modes, keyboard keys, their Fn layer, gesture
// keys) runs the macro with that id; the macro library refuses to delete such a macro.
bool IsMacroAssigned(const Profile& profile, uint32_t macroId);

}  // namespace pexon
