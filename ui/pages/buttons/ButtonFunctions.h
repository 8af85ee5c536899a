// What the mouse button page does with the profile, apart from its windows: the function menu
// it offers, how a chosen menu command becomes a KeyEntry, and how an entry is stored for a
// button so that every key mode keeps a left click and the key-mode switch stays the same in
// all modes.
#pragma once

#include "catalogue/GlobalVars.h"
#include "keys/KeyEntry.h"
#include "profiles/Profile.h"
#include "ui/controls/SkinMenu.h"

#include <cstdint>
#include <vector>

namespace pexon {

class FunctionNameSources;

// Function codes of the menu's items.
inline constexpr FunctionCode kFunLeftClick = MakeFunid(kKindMouseButton, kMouseLeftClick);
inline constexpr FunctionCode kFunModeSwitch = MakeFunid(kKindSpecial, kSpecialModeSwitch);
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

// The mouse's buttons as the page knows them: how many are shown and their default entries
// per key mode (the catalogue's current key tables).
struct ButtonLayout {
    int nButtons = 0;   // 0..21; buttons past it are hidden and do not count
    int nModes = 1;     // 1..3
    std::uint32_t keyMask = 0;  // bit i: button i cannot be reassigned
    const KeyEntry (*defaults)[kMouseButtons] = nullptr;  // [3][21]
};
ButtonLayout CurrentButtonLayout();

enum class AssignResult { Stored, NoLeftClick, Locked, NoProfile };

// Stores `entry` for button `nButton` in key mode `nMode` of the profile:
// - the key-mode switch goes to that button in all three modes (the mouse must be able to
//   leave any mode the same way);
// - any other function replaces a key-mode switch the button had in all three modes by each
//   mode's default first, then goes to mode nMode only;
// - the entry takes the button's matrix index from the mode-1 default.
// Refused, changing nothing, when a key mode of the mouse that the change touches would be
// left without a shown button holding the left click, when the button is locked or out of
// range, or when the profile is no profile (a blank record before the profiles are loaded).
AssignResult AssignToButton(Profile& profile, const ButtonLayout& layout, int nMode, int nButton, KeyEntry entry);

}  // namespace pexon
