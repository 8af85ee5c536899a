/*
 * Turns virtual-key codes into display names. NameWithoutLayout answers first, with language texts
 * for the three mouse codes and FixedName's table for digits, letters, keypad, function and named
 * keys. Only when it returns no value does NameFromLayout go from virtual-key code to scan code to
 * evdev keycode and ask a keyboard layout for the character. The optional keeps "no fixed name"
 * apart from a name that is deliberately empty, as for 255.
 */
#include "keys/KeyName.h"

#include <optional>
#include <string_view>

#include "keys/KeyEntry.h"
#include "keys/ScanCodes.h"

namespace pexon {
namespace {

// Each byte is widened to one char16_t, which holds only for ASCII input such as the digits from
// std::to_string.
std::u16string Ascii(std::string_view s) {
    return std::u16string(s.begin(), s.end());
}

std::optional<std::u16string> FixedName(uint32_t vk) {
    // Digit and letter codes equal their ASCII character, so 65 gives "A" and 48 gives "0".
    if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) {
        return std::u16string(1, static_cast<char16_t>(vk));
    }
    if (vk >= 96 && vk <= 105) {
        // Keypad digits run 96..105, so 99 gives "Num 3".
        return u"Num " + std::u16string(1, static_cast<char16_t>(u'0' + (vk - 96)));
    }
    if (vk >= 112 && vk <= 123) {
        // Codes 112..123 are F1..F12: 112 - 111 = 1 gives "F1", 123 gives "F12".
        return u"F" + Ascii(std::to_string(vk - 111));
    }
    switch (vk) {
        case 8: return u"Backspace";
        case 9: return u"Tab";
        case 12: return u"Clr";
        case 13: case 43: return u"Enter";
        case 16: return u"Shift";
        case 17: return u"Ctrl";
        case 18: return u"Alt";
        case 19: return u"Pause";
        case 20: return u"CapsLock";
        case 27: return u"Esc";
        case 32: return u"Space";
        case 33: return u"PageUp";
        case 34: return u"PageDown";
        case 35: return u"End";
        case 36: return u"Home";
        case 37: return u"Left";
        case 38: return u"Up";
        case 39: return u"Right";
        case 40: return u"Down";
        case 41: return u"Select";
        case 42: return u"Print";
        case 44: return u"PrintScreen";
        case 45: return u"Insert";
        case 46: return u"Delete";
        case 47: return u"Help";
        case 91: return u"L_Win";
        case 92: return u"R_Win";
        case 93: return u"App";
        case 106: return u"Num *";
        case 107: return u"Num +";
        case 108: return u"\\";
        case 109: return u"Num -";
        case 110: return u"Num .";
        case 111: return u"Num /";
        case 144: return u"NumLock";
        case 145: return u"Scroll Lock";
        case 160: return u"L_Shift";
        case 161: return u"R_Shift";
        case 162: return u"L_Ctrl";
        case 163: return u"R_Ctrl";
        case 164: return u"L_Alt";
        case 165: return u"R_Alt";
        case 193: return u":";
        case 194: return u".";
        case 226: return u"<";
        case kVkFn: return u"Fn";
        // An empty name is still a value, so 255 stops here and is never looked up in a layout.
        case kVkNone: return u"";
        // No value here is what sends the code on to the layout lookup.
        default: return std::nullopt;
    }
}

// Every name that does not depend on the keyboard layout.
std::optional<std::u16string> NameWithoutLayout(uint32_t vk, const KeyTexts& texts) {
    switch (vk) {
        case kVkMouseLeft: return texts.Text("tc_click");
        case kVkMouseRight: return texts.Text("tc_menu");
        case kVkMouseMiddle: return texts.Text("tc_middle");
        default: return FixedName(vk);
    }
}

std::u16string NameFromLayout(uint32_t vk, const CKeyboardLayout& layout) {
    const uint16_t scan = ScanCodeOfVk(vk);
    // A zero at either step means no key carries the code, and the layout is not asked at all.
    const uint16_t evdev = scan != 0 ? EvdevOfScanCode(scan) : 0;
    return evdev != 0 ? layout.CharOfEvdev(evdev) : std::u16string();
}

}  // namespace

// This overload reads only the layout it is given, so it never compiles or touches the session's
// shared layout.
std::u16string KeyName(uint32_t vk, const KeyTexts& texts, const CKeyboardLayout& layout) {
    if (auto name = NameWithoutLayout(vk, texts)) {
        return *std::move(name);
    }
    return NameFromLayout(vk, layout);
}

std::u16string KeyName(uint32_t vk, const KeyTexts& texts) {
    // The session's layout is compiled only when a name really needs it.
    if (auto name = NameWithoutLayout(vk, texts)) {
        return *std::move(name);
    }
    // The temporary shared_ptr keeps this layout alive for the whole call, even if
    // ReloadSystemKeyboardLayout replaces the shared one meanwhile.
    return NameFromLayout(vk, *SystemKeyboardLayout());
}

}  // namespace pexon
