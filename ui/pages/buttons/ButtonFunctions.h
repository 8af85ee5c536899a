// What the mouse button page does apart from its windows: the function menu it offers and how
// a chosen menu command becomes a KeyEntry. How an entry is stored for a button is an edit of
// the profile (profiles/edits/ButtonEdits.h).
#pragma once

#include "catalogue/GlobalVars.h"
#include "keys/KeyEntry.h"
#include "profiles/Profile.h"
#include "profiles/edits/ButtonEdits.h"
#include "ui/controls/SkinMenu.h"

#include <cstdint>
#include <vector>

namespace pexon {

class FunctionNameSources;

// Function codes of the menu's items.
inline constexpr FunctionCode kFunDpiLock = MakeFunid(kKindSpecial, kSpecialDpiLock);
inline constexpr FunctionCode kFunFire = MakeFunid(kKindSpecial, kSpecialFire);
inline constexpr FunctionCode kFunMacro = MakeFunid(kKindMacro, 0);
inline constexpr FunctionCode kFunKeyCombo = MakeFunid(kKindKey, kKeyComboWithModifier);
inline constexpr FunctionCode kFunKeyPlain = MakeFunid(kKindKey, kKeyComboPlain);

// The command of the DPI-lock menu's item for step `step` (0-based) of the current sensor.
constexpr std::uint32_t DpiLockCommand(int step) { return kFunDpiLock | (std::uint32_t(step & 0xFF) << 8); }

// What the menu offers: the options that add items, and the steps of the DPI-lock sub-menu.
struct FunctionMenuOptions {
    bool bDpiLock = false;        // SnipMenu[0]
    std::vector<int> lockSteps;   // DpiLockMenuSteps of the current sensor
    bool bRgbSwitch = false;      // RgbSW
};
// From the catalogue and its current sensor.
FunctionMenuOptions CurrentMenuOptions();

// The function menu (item texts from `names`, DPI-lock steps named by their DPI value): top-level items first (their commands are function codes), then the
// items of the DPI, media and DPI-lock sub-menus. The DPI-lock item is left out when it would
// have no step to offer: a header without items would be chosen as itself, and its code is
// that of the first step.
std::vector<MenuItem> BuildFunctionMenu(const FunctionMenuOptions& options, const FunctionNameSources& names);
int TopLevelCount(const std::vector<MenuItem>& items);

// What a chosen command asks for before it can be stored.
enum class CommandNeeds { Nothing, Macro, KeyCapture, FireSettings, Ignore };
CommandNeeds NeedsOf(std::uint32_t nCommand);

// The entry of a command that needs nothing more (DPI-lock steps take their parameter, step + 1).
KeyEntry EntryOfCommand(std::uint32_t nCommand);
// The entry of a captured combination: byte 0 modifiers, byte 1 first key, byte 2 second key.
// Null when nothing was captured.
KeyEntry EntryOfCombination(std::uint32_t nCombination);
KeyEntry EntryOfMacro(std::uint32_t dwMacroId);
// The fire settings the fire window gave, in parameter bytes 32, 33, 34.
KeyEntry EntryOfFire(const KeyEntry& settings);

}  // namespace pexon
