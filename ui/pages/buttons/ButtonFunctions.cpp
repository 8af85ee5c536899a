/*
 * Builds the function menu offered for a mouse button and turns a chosen command, key combination,
 * macro or fire setting into a KeyEntry. CurrentMenuOptions reads the global settings that decide
 * whether the DPI-lock and RGB-switch entries appear and which lock steps are listed.
 * BuildFunctionMenu lays out the top-level items first and appends every sub-item after them, each
 * sub-item naming its parent by that parent's index among the top-level items. NeedsOf tells the
 * caller what further input a command requires before the matching EntryOf function builds the
 * record.
 */
#include "ui/pages/buttons/ButtonFunctions.h"

#include "catalogue/Sensors.h"
#include "keys/NameSources.h"
#include "platform/Text.h"

#include <algorithm>
#include <iterator>

namespace pexon {

namespace {

struct MenuEntry {
    const char* key;
    std::uint32_t nCommand;
};

// Header commands only open a sub-menu; NeedsOf ignores them.
constexpr FunctionCode kFunDpiHeader = MakeFunid(kKindSpecial, kSpecialDpiMenuEntry);
constexpr FunctionCode kFunMediaHeader = MakeFunid(kKindMedia, kMediaMenuEntry);
constexpr FunctionCode kFunRgbSwitch = MakeFunid(kKindSpecial, kSpecialRgbSwitch);
constexpr FunctionCode kFunKeyOff = MakeFunid(kKindSpecial, kSpecialKeyOff);

constexpr MenuEntry kDpiItems[] = {
    {"tc_dpiadd", MakeFunid(kKindSpecial, kSpecialDpiUp)},
    {"tc_dpisub", MakeFunid(kKindSpecial, kSpecialDpiDown)},
    {"tc_dpiloop", MakeFunid(kKindSpecial, kSpecialDpiCycle)},
};

constexpr MenuEntry kMediaItems[] = {
    {"tc_kbmedia_msel", MakeFunid(kKindMedia, kMediaPlayer)},
    {"tc_PL", MakeFunid(kKindMedia, kMediaPlayPause)},
    {"tc_next_media", MakeFunid(kKindMedia, kMediaNextTrack)},
    {"tc_pre_media", MakeFunid(kKindMedia, kMediaPreviousTrack)},
    {"tc_stop", MakeFunid(kKindMedia, kMediaStop)},
    {"tc_mute", MakeFunid(kKindMedia, kMediaMute)},
    {"tc_vol_up", MakeFunid(kKindMedia, kMediaVolumeUp)},
    {"tc_vol_dw", MakeFunid(kKindMedia, kMediaVolumeDown)},
    {"tc_kbmedia_mail", MakeFunid(kKindLaunch, kMediaMail)},
    {"tc_kbmedia_cal", MakeFunid(kKindLaunch, kMediaCalculator)},
    {"tc_kbmedia_explore", MakeFunid(kKindLaunch, kMediaExplorer)},
    {"tc_kbmedia_main", MakeFunid(kKindLaunch, kMediaBrowserHome)},
};

// A lock step keeps the lock code in the value's low byte and the 0-based step in the byte above
// it, which EntryOfCommand reads back.
bool IsLockStep(std::uint32_t nCommand) {
    return KindOf(nCommand) == kKindSpecial && (ValueOf(nCommand) & 0xFF) == kSpecialDpiLock;
}

}  // namespace

FunctionMenuOptions CurrentMenuOptions() {
    FunctionMenuOptions options;
    options.bDpiLock = gVar.ms.SnipMenu[0] != 0;
    // The steps are fetched only when a sensor configuration exists; otherwise the list stays
    // empty and the lock entry is left out of the menu.
    if (options.bDpiLock && gVar.pSensorCfg) options.lockSteps = DpiLockMenuSteps(gVar.pSensorCfg->sensorId);
    options.bRgbSwitch = gVar.ms.RgbSW != 0;
    return options;
}

std::vector<MenuItem> BuildFunctionMenu(const FunctionMenuOptions& options, const FunctionNameSources& names) {
    std::vector<MenuItem> top;
    std::vector<MenuItem> sub;
    // Returns the new item's index in top, which stays its final index because sub-items are
    // appended only after every top-level item.
    auto add = [&](const char* key, std::uint32_t nCommand) {
        top.push_back({kMenuTopLevel, nCommand, names.Text(key)});
        return std::uint32_t(top.size() - 1);
    };
    auto addSub = [&](std::uint32_t nParent, std::u16string text, std::uint32_t nCommand) {
        sub.push_back({nParent, nCommand, std::move(text)});
    };

    add("tc_click", kFunLeftClick);
    add("tc_menu", MakeFunid(kKindMouseButton, kMouseRightClick));
    add("tc_middle", MakeFunid(kKindMouseButton, kMouseMiddleClick));
    add("tc_forward", MakeFunid(kKindMouseButton, kMouseForward));
    add("tc_back", MakeFunid(kKindMouseButton, kMouseBack));
    // The DPI header lands at index 5 and the media header at 7; with both options on there are 14
    // top-level items, with neither 12.
    const std::uint32_t nDpi = add("tc_dpi", kFunDpiHeader);
    for (const MenuEntry& e : kDpiItems) addSub(nDpi, names.Text(e.key), e.nCommand);
    add("tc_three", MakeFunid(kKindMouseButton, kMouseThreeClick));
    const std::uint32_t nMedia = add("tc_media", kFunMediaHeader);
    for (const MenuEntry& e : kMediaItems) addSub(nMedia, names.Text(e.key), e.nCommand);
    add("tc_fire", kFunFire);
    add("tc_combokey", kFunKeyCombo);
    add("tc_mac_def", kFunMacro);
    if (options.bDpiLock && !options.lockSteps.empty()) {
        const std::uint32_t nLock = add("tc_snipe", kFunDpiLock);
        for (const int step : options.lockSteps) {
            // Each lock step is labelled with the DPI that step gives, written as an unsigned
            // decimal number.
            addSub(nLock, FormatU16("%u", unsigned(names.DpiOfCurrentStep(std::uint32_t(step)))), DpiLockCommand(step));
        }
    }
    if (options.bRgbSwitch) add("tc_rgbsw", kFunRgbSwitch);
    add("tc_key_off", kFunKeyOff);

    // Sub-items follow the top-level block, so indices 0 to TopLevelCount − 1 are exactly the
    // top-level items.
    top.insert(top.end(), sub.begin(), sub.end());
    return top;
}

int TopLevelCount(const std::vector<MenuItem>& items) {
    // Counts items by parent, not by position in the list.
    return int(std::count_if(items.begin(), items.end(), [](const MenuItem& m) { return m.nParent == kMenuTopLevel; }));
}

// Headers are tested before the kind, and fire last; lock steps and every other command need
// nothing more.
CommandNeeds NeedsOf(std::uint32_t nCommand) {
    // The headers of the sub-menus only open them.
    if (nCommand == kFunDpiHeader || nCommand == kFunMediaHeader) return CommandNeeds::Ignore;
    switch (KindOf(nCommand)) {
    case kKindMacro:
        return CommandNeeds::Macro;
    case kKindKey:
        return CommandNeeds::KeyCapture;
    default:
        break;
    }
    if (nCommand == kFunFire) return CommandNeeds::FireSettings;
    return CommandNeeds::Nothing;
}

KeyEntry EntryOfCommand(std::uint32_t nCommand) {
    KeyEntry e;
    if (IsLockStep(nCommand)) {
        e.funid = kFunDpiLock;
        // The mouse counts steps from 1: step 0 is parameter 1.
        e.dwParam = ((ValueOf(nCommand) >> 8) & 0xFF) + 1;
    } else {
        e.funid = nCommand;
    }
    return e;
}

KeyEntry EntryOfCombination(std::uint32_t nCombination) {
    KeyEntry e;
    // The combination packs the modifier in the low byte and the two keys in the next two bytes;
    // the top byte is dropped, and a zero modifier makes a plain-key entry.
    e.bModifier = std::uint8_t(nCombination);
    e.key1 = std::uint8_t(nCombination >> 8);
    e.key2 = std::uint8_t(nCombination >> 16);
    e.funid = e.bModifier != 0 ? kFunKeyCombo : kFunKeyPlain;
    return e;
}

KeyEntry EntryOfMacro(std::uint32_t dwMacroId) {
    KeyEntry e;
    e.funid = kFunMacro;
    e.dwMacroId = dwMacroId;
    return e;
}

// Only the fire parameter is carried over; every other field of settings is left at its default in
// the new entry.
KeyEntry EntryOfFire(const KeyEntry& settings) {
    KeyEntry e;
    e.funid = kFunFire;
    // Bytes 32, 33, 34 of the record: the parameter's three low bytes.
    e.dwParam = settings.dwParam & 0x00FFFFFFu;
    return e;
}

}  // namespace pexon
