/*
 * Builds the display name of a key assignment from language texts. FunctionName chooses by the
 * entry's kind: a macro shows its stored name after a prefix text, and a key shows a combination
 * name. Other values go through a few special cases (Shift, fire, DPI lock) and then a table that
 * maps each value to a text key and an optional suffix. A value missing from the table, or a macro
 * without a name, gives an empty string.
 */
#include "keys/FunctionName.h"

#include <optional>
#include <string_view>

#include "keys/KeyCombo.h"
#include "keys/KeyName.h"

namespace pexon {
namespace {

struct ValueText {
    uint32_t value;
    std::string_view key;      // language text
    std::u16string_view tail;  // appended to the text
};

// Some values share a text key and differ only by suffix, such as the speed and brightness pairs
// with " +" and " -". The scan stops at the first matching row.
constexpr ValueText kValueTexts[] = {
    {kMouseLeftClick, "tc_click", u""},
    {kMouseMiddleClick, "tc_middle", u""},
    {kMouseRightClick, "tc_menu", u""},
    {kMouseForward, "tc_forward", u""},
    {kMediaBrowserForward, "tc_forward", u""},
    {kMouseBack, "tc_back", u""},
    {kMediaBrowserBack, "tc_back", u""},
    {kMouseDoubleClick, "tc_dclick", u""},
    {kMouseThreeClick, "tc_three", u""},
    {kMediaPlayer, "tc_kbmedia_msel", u""},
    {kMediaPlayPause, "tc_PL", u""},
    {kMediaStop, "tc_stop", u""},
    {kMediaPreviousTrack, "tc_pre_media", u""},
    {kMediaNextTrack, "tc_next_media", u""},
    {kMediaVolumeUp, "tc_vol_up", u""},
    {kMediaVolumeDown, "tc_vol_dw", u""},
    {kMediaMute, "tc_mute", u""},
    {kMediaMail, "tc_kbmedia_mail", u""},
    {kMediaCalculator, "tc_kbmedia_cal", u""},
    {kMediaExplorer, "tc_kbmedia_explore", u""},
    {kMediaSearch, "tc_kbmedia_search", u""},
    {kMediaBrowserHome, "tc_kbmedia_main", u""},
    {kMediaBrowserStop, "tc_kbmedia_stop", u""},
    {kMediaBrowserRefresh, "tc_kbmedia_refresh", u""},
    {kMediaBrowserFavourites, "tc_kbmedia_favor", u""},
    {kSpecialKeyOff, "tc_key_off", u""},
    {kSpecialRgb, "tc_rgb", u""},
    {kSpecialDpiUp, "tc_dpiadd", u""},
    {kSpecialDpiDown, "tc_dpisub", u""},
    {kSpecialDpiCycle, "tc_dpiloop", u""},
    {kSpecialModeSwitch, "tc_mdsw", u""},
    {kSpecialRgbSwitch, "tc_rgbsw", u""},
    {kSpecialKeyboard176, "tc_msg16", u""},
    {kSpecialKeyboard177, "tc_msg17", u""},
    {kSpecialSpeedUp, "tc_speed", u" +"},
    {kSpecialSpeedDown, "tc_speed", u" -"},
    {kSpecialKeyboard180, "tc_msg20", u""},
    {kSpecialKeyboard183, "tc_msg20", u""},
    {kSpecialBrightnessUp, "tc_brightness", u" +"},
    {kSpecialBrightnessDown, "tc_brightness", u" -"},
};

// Joins the two parts with " - ", so "X" and "Y" give "X - Y".
std::u16string Joined(std::u16string left, std::u16string_view right) {
    left += u" - ";
    left += right;
    return left;
}

// The key a fire function repeats: mouse buttons and tilts by their texts, keys by name.
std::u16string FireKeyName(uint8_t code, const KeyTexts& texts) {
    switch (code) {
        case kVkMouseLeft: return texts.Text("tc_click");
        case kVkMouseRight: return texts.Text("tc_menu");
        case kVkMouseMiddle: return texts.Text("tc_middle");
        case kFireMouseForward: return texts.Text("tc_forward");
        case kFireMouseBack: return texts.Text("tc_back");
        case kFireTilt1: return texts.Text("tc_titlt1");
        case kFireTilt2: return texts.Text("tc_titlt2");
        default: return KeyName(code, texts);
    }
}

std::u16string MacroFunctionName(uint32_t dwMacroId, const FunctionNameSources& sources) {
    const std::optional<std::u16string> name = sources.MacroName(dwMacroId);
    if (!name) {
        // A macro without a name shows nothing at all, not even the prefix.
        return {};
    }
    // A name read from a fixed-size record ends at its first NUL, whatever follows it.
    std::u16string_view shown(*name);
    // When the name holds no NUL, find gives npos and substr keeps the whole name.
    shown = shown.substr(0, shown.find(u'\0'));
    return Joined(sources.Text("tc_mac_def"), shown);
}

std::u16string DpiLockName(uint32_t dwParam, const FunctionNameSources& sources) {
    // The parameter counts steps from 1; 0 names no step, which shows like a missing one.
    const uint32_t dpi = dwParam != 0 ? sources.DpiOfCurrentStep(dwParam - 1) : 0;
    const std::string digits = std::to_string(dpi);
    return Joined(sources.Text("tc_snipe"), std::u16string(digits.begin(), digits.end()));
}

}  // namespace

std::u16string FunctionName(const KeyEntry& entry, const FunctionNameSources& sources) {
    switch (KindOf(entry.funid)) {
        case kKindMacro:
            return MacroFunctionName(entry.dwMacroId, sources);
        case kKindKey:
            // A bare Fn key with no modifier is named directly; with a modifier it goes through
            // ComboName like any other key.
            if (entry.bModifier == 0 && entry.key1 == kVkFn) {
                return u"Fn";
            }
            return ComboName(entry.bModifier, entry.key1, entry.key2, sources);
        default:
            break;
    }
    // Only entries that are neither macros nor keys reach this point.
    const uint32_t value = ValueOf(entry.funid);
    switch (value) {
        case kSpecialShift:
            return u"Shift";
        case kSpecialFire:
            // The fire key's code is in bits 16 to 23 of the parameter: 0x00410000 gives code
            // 0x41.
            return Joined(sources.Text("tc_fire"), FireKeyName(static_cast<uint8_t>(entry.dwParam >> 16), sources));
        case kSpecialDpiLock:
            return DpiLockName(entry.dwParam, sources);
        default:
            break;
    }
    for (const ValueText& row : kValueTexts) {
        if (row.value == value) {
            std::u16string text = sources.Text(row.key);
            text += row.tail;
            return text;
        }
    }
    // A value missing from the table gives an empty name.
    return {};
}

}  // namespace pexon
