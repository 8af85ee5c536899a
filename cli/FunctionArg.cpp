/*
 * Turns a command-line text into the function a mouse button or keyboard key should run, or into
 * an error message for the user. ParseFunctionArg tries, in order, "default", the prefixes
 * "macro:", "key:" and "dpi-lock:", a numeric code, and last a display name; names are compared
 * after Folded, but the prefixes must match case exactly. By number or name only the codes
 * NamedFunctions offers for the target are accepted, so key strokes, macros and DPI locks need
 * their prefix forms. KeyCodeOfName matches against the same names KeyName shows.
 */
#include "cli/FunctionArg.h"

#include <cctype>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "cli/NumberArg.h"
#include "keys/FunctionName.h"
#include "keys/KeyName.h"
#include "macro/MacroList.h"
#include "platform/Text.h"

namespace pexon::cli {
namespace {

// Names compare without case, blanks, dashes and underscores: "dpi-up" is "DPI up".
std::string Folded(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '-' || c == '_') continue;
        // The cast to unsigned char keeps tolower defined for bytes above 127; "A-b_C" folds to
        // "abc".
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

KeyEntry EntryOf(FunctionCode f) {
    KeyEntry e;
    e.funid = f;
    return e;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The functions a button or key can run without anything more than their code.
std::vector<FunctionCode> NamedFunctions(FunctionTarget target) {
    std::vector<FunctionCode> codes;
    if (target == FunctionTarget::MouseButton) {
        // Every mouse-button function from kMouseLeftClick through kMouseThreeClick, both ends
        // included.
        for (uint32_t v = kMouseLeftClick; v <= kMouseThreeClick; ++v) codes.push_back(MakeFunid(kKindMouseButton, v));
        for (uint32_t v : {kSpecialDpiUp, kSpecialDpiDown, kSpecialDpiCycle, kSpecialModeSwitch, kSpecialRgb}) {
            codes.push_back(MakeFunid(kKindSpecial, v));
        }
        // The RGB switch is offered only when the catalogue's mouse has RgbSW set.
        if (gVar.ms.RgbSW != 0) codes.push_back(MakeFunid(kKindSpecial, kSpecialRgbSwitch));
    } else {
        for (uint32_t v : {kSpecialKeyboard176, kSpecialKeyboard177, kSpecialSpeedUp, kSpecialSpeedDown,
                           kSpecialKeyboard180, kSpecialBrightnessUp, kSpecialBrightnessDown}) {
            codes.push_back(MakeFunid(kKindSpecial, v));
        }
    }
    // Key-off and both media ranges are offered to either target.
    codes.push_back(MakeFunid(kKindSpecial, kSpecialKeyOff));
    for (uint32_t v = kMediaPlayer; v <= kMediaMute; ++v) codes.push_back(MakeFunid(kKindMedia, v));
    for (uint32_t v = kMediaMail; v <= kMediaBrowserFavourites; ++v) codes.push_back(MakeFunid(kKindMedia, v));
    return codes;
}

std::variant<FunctionChoice, std::string> MacroChoice(std::string_view which, const MacroList& macros) {
    const MacroRecord* found = nullptr;
    // A number is tried as a macro id first; if no macro has that id, the same text is still tried
    // as a name, so a macro named "12" can be found.
    if (const auto id = ParseNumberArg(which)) found = macros.FindById(*id);
    if (found == nullptr) {
        const std::u16string name = Utf8ToUtf16(which);
        for (const MacroRecord& r : macros) {
            if (!EqualsNoCase(MacroName(r), name)) continue;
            // Two macros whose names match without case are refused rather than picking the first.
            if (found != nullptr) return "several macros are called '" + std::string(which) + "'; give its id";
            found = &r;
        }
    }
    if (found == nullptr) return "no macro '" + std::string(which) + "' in the macro library (pexonctl macros list)";
    FunctionChoice choice;
    // The function code holds only the macro kind with value 0; which macro runs is carried by
    // dwMacroId.
    choice.entry.funid = MakeFunid(kKindMacro, 0);
    choice.entry.dwMacroId = found->dwMacroId;
    return choice;
}

struct ModifierName {
    std::string_view name;
    uint8_t bit;
};
// Unsided names use the left-side bit, so "ctrl" and "lctrl" set the same bit; "super" is another
// name for the left win key.
constexpr ModifierName kModifiers[] = {
    {"ctrl", kModLCtrl},   {"lctrl", kModLCtrl},   {"rctrl", kModRCtrl},   {"shift", kModLShift},
    {"lshift", kModLShift}, {"rshift", kModRShift}, {"alt", kModLAlt},      {"lalt", kModLAlt},
    {"ralt", kModRAlt},     {"win", kModLWin},      {"lwin", kModLWin},     {"rwin", kModRWin},
    {"super", kModLWin},
};

std::variant<FunctionChoice, std::string> KeyChoice(std::string_view combo, const KeyTexts& texts) {
    FunctionChoice choice;
    std::vector<uint8_t> keys;
    size_t start = 0;
    while (start <= combo.size()) {
        // The search starts one past the part's start: "ctrl++" splits into "ctrl" and "+", while
        // "ctrl+" leaves an empty last part that fails as unknown key ''.
        const size_t plus = std::min(combo.find('+', start + 1), combo.size());  // "+" alone is a key
        const std::string_view part = combo.substr(start, plus - start);
        start = plus + 1;
        bool modifier = false;
        for (const ModifierName& m : kModifiers) {
            // Each modifier word ORs its bit, so repeating one ("ctrl+ctrl") changes nothing.
            if (Folded(part) == m.name) {
                choice.entry.bModifier |= m.bit;
                modifier = true;
            }
        }
        if (modifier) continue;
        const std::optional<uint8_t> vk = KeyCodeOfName(part, texts);
        if (!vk) return "unknown key '" + std::string(part) + "'";
        keys.push_back(*vk);
    }
    if (keys.size() > 2) return "a key combination holds at most two keys besides its modifiers";
    if (keys.empty() && choice.entry.bModifier == 0) return "no key given after 'key:'";
    if (!keys.empty()) choice.entry.key1 = keys[0];
    if (keys.size() > 1) choice.entry.key2 = keys[1];
    // Keys keep their typed order, the first becoming key1; any modifier bit selects
    // kKeyComboWithModifier, none selects kKeyComboPlain.
    choice.entry.funid = MakeFunid(kKindKey, choice.entry.bModifier != 0 ? kKeyComboWithModifier : kKeyComboPlain);
    return choice;
}

std::variant<FunctionChoice, std::string> DpiLockChoice(std::string_view dpiText) {
    const std::optional<uint32_t> dpi = ParseNumberArg(dpiText);
    // Refused when the catalogue's SnipMenu[0] is 0 or no sensor is current.
    if (gVar.ms.SnipMenu[0] == 0 || gVar.pSensorCfg == nullptr) return std::string("this mouse has no DPI lock");
    const uint32_t sensor = gVar.pSensorCfg->sensorId;
    std::string offered;
    for (int step : DpiLockMenuSteps(sensor)) {
        // A DPI that did not parse never matches, so the loop then only collects the offered
        // values for the message.
        if (dpi && DpiOfStep(sensor, step) == *dpi) {
            FunctionChoice choice;
            choice.entry.funid = MakeFunid(kKindSpecial, kSpecialDpiLock);
            choice.entry.dwParam = uint32_t(step) + 1;  // the mouse counts steps from 1
            return choice;
        }
        offered += (offered.empty() ? "" : ", ") + std::to_string(DpiOfStep(sensor, step));
    }
    return "the DPI lock offers " + offered + ", not '" + std::string(dpiText) + "'";
}

}  // namespace

std::optional<uint8_t> KeyCodeOfName(std::string_view name, const KeyTexts& texts) {
    // A single letter or digit is its own code in upper case: "a" and "A" both give 0x41.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    if (StartsWith(name, "0x") || StartsWith(name, "0X")) {
        const std::optional<uint32_t> code = ParseNumberArg(name);
        // Hex codes must lie strictly between 0 and kVkNone; 0x0 and larger values are refused.
        if (code && *code > 0 && *code < kVkNone) return static_cast<uint8_t>(*code);
        return std::nullopt;
    }
    const std::string wanted = Folded(name);
    for (uint32_t vk = 1; vk < kVkNone; ++vk) {
        // kVkKeypadEnter is never returned by name, only as a 0x code; among the other codes the
        // lowest one with a matching name wins.
        if (vk == kVkKeypadEnter) continue;
        const std::string shown = Utf16ToUtf8(KeyName(vk, texts));
        if (!shown.empty() && Folded(shown) == wanted) return static_cast<uint8_t>(vk);
    }
    return std::nullopt;
}

std::variant<FunctionChoice, std::string> ParseFunctionArg(std::string_view text, FunctionTarget target,
                                                           const FunctionNameSources& names, const MacroList& macros) {
    // "default" in any folded spelling ("Default", "de-fault") asks for the default; the entry
    // stays empty.
    if (Folded(text) == "default") return FunctionChoice{true, {}};
    if (StartsWith(text, "macro:")) return MacroChoice(text.substr(6), macros);
    if (StartsWith(text, "key:")) return KeyChoice(text.substr(4), names);
    if (StartsWith(text, "dpi-lock:")) {
        if (target != FunctionTarget::MouseButton) return std::string("a DPI lock is a mouse button's function");
        return DpiLockChoice(text.substr(9));
    }
    const std::vector<FunctionCode> offered = NamedFunctions(target);
    // A number must be one of the offered codes; any other is refused with a hint to the prefixed
    // forms.
    if (const auto code = ParseNumberArg(text)) {
        for (FunctionCode f : offered) {
            if (f == *code) return FunctionChoice{false, EntryOf(f)};
        }
        return "function code " + std::string(text) + " is not one a " +
               (target == FunctionTarget::MouseButton ? "mouse button" : "keyboard key") +
               " runs by its code alone (key strokes, macros and DPI locks: key:, macro:, dpi-lock:)";
    }
    const std::string wanted = Folded(text);
    for (FunctionCode f : offered) {
        const std::string shown = Utf16ToUtf8(FunctionName(EntryOf(f), names));
        if (!shown.empty() && Folded(shown) == wanted) return FunctionChoice{false, EntryOf(f)};
    }
    return "unknown function '" + std::string(text) + "' for a " +
           (target == FunctionTarget::MouseButton ? "mouse button" : "keyboard key") +
           " (pexonctl set --help tells the forms)";
}

}  // namespace pexon::cli
