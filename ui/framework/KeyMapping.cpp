/*
 * Turns a Qt key event into the program's Windows-style key data. KeyStrokeOf finds the key first
 * by its native scan code through kKeyPlaces, else by Qt's key code through the kQt tables, and
 * fills a KeyStroke with the sided and generic virtual-key codes, the set-1 scan code and the
 * extended flag. KeyMessageOf wraps that stroke into a key message with a packed lParam, and
 * CapturedKeyCode recovers the sided modifier code from such a message. Every table is searched
 * linearly; a 0 from Lookup or a null place means not found.
 */
#include "ui/framework/KeyMapping.h"

#include "platform/WindowMessageIds.h"
#include "ui/framework/VirtualKeys.h"

#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace pexon {
namespace {

// One key of a PC keyboard by its Linux input keycode: its virtual-key code where the key's
// place decides it (for Shift, Ctrl and Alt the sided code), and its set-1 scan code.
struct KeyPlace {
    // The Linux keycode, the key PlaceOfEvdev searches by.
    std::uint16_t nEvdev;
    std::uint8_t nVk;
    // Goes into bits 16 to 23 of a message's lParam.
    std::uint8_t nScanCode;
    // Goes into bit 24 of the lParam, where CapturedKeyCode reads it back to tell right Ctrl and
    // Alt from left.
    bool bExtended;
};

// Outside the 0xE0 keys and a few late additions, Linux numbers the keys by their set-1
// scan code. Letters are listed at their US places for layouts whose letters are not Latin.
constexpr KeyPlace kKeyPlaces[] = {
    {1, VK_ESCAPE, 0x01, false},
    {2, '1', 0x02, false}, {3, '2', 0x03, false}, {4, '3', 0x04, false}, {5, '4', 0x05, false},
    {6, '5', 0x06, false}, {7, '6', 0x07, false}, {8, '7', 0x08, false}, {9, '8', 0x09, false},
    {10, '9', 0x0A, false}, {11, '0', 0x0B, false},
    {12, VK_OEM_MINUS, 0x0C, false}, {13, VK_OEM_PLUS, 0x0D, false},
    {14, VK_BACK, 0x0E, false}, {15, VK_TAB, 0x0F, false},
    {16, 'Q', 0x10, false}, {17, 'W', 0x11, false}, {18, 'E', 0x12, false}, {19, 'R', 0x13, false},
    {20, 'T', 0x14, false}, {21, 'Y', 0x15, false}, {22, 'U', 0x16, false}, {23, 'I', 0x17, false},
    {24, 'O', 0x18, false}, {25, 'P', 0x19, false},
    {26, VK_OEM_4, 0x1A, false}, {27, VK_OEM_6, 0x1B, false}, {28, VK_RETURN, 0x1C, false},
    {29, VK_LCONTROL, 0x1D, false},
    {30, 'A', 0x1E, false}, {31, 'S', 0x1F, false}, {32, 'D', 0x20, false}, {33, 'F', 0x21, false},
    {34, 'G', 0x22, false}, {35, 'H', 0x23, false}, {36, 'J', 0x24, false}, {37, 'K', 0x25, false},
    {38, 'L', 0x26, false},
    {39, VK_OEM_1, 0x27, false}, {40, VK_OEM_7, 0x28, false}, {41, VK_OEM_3, 0x29, false},
    {42, VK_LSHIFT, 0x2A, false}, {43, VK_OEM_5, 0x2B, false},
    {44, 'Z', 0x2C, false}, {45, 'X', 0x2D, false}, {46, 'C', 0x2E, false}, {47, 'V', 0x2F, false},
    {48, 'B', 0x30, false}, {49, 'N', 0x31, false}, {50, 'M', 0x32, false},
    {51, VK_OEM_COMMA, 0x33, false}, {52, VK_OEM_PERIOD, 0x34, false}, {53, VK_OEM_2, 0x35, false},
    {54, VK_RSHIFT, 0x36, false}, {55, VK_MULTIPLY, 0x37, false}, {56, VK_LMENU, 0x38, false},
    {57, VK_SPACE, 0x39, false}, {58, VK_CAPITAL, 0x3A, false},
    {59, VK_F1, 0x3B, false}, {60, VK_F1 + 1, 0x3C, false}, {61, VK_F1 + 2, 0x3D, false},
    {62, VK_F1 + 3, 0x3E, false}, {63, VK_F1 + 4, 0x3F, false}, {64, VK_F1 + 5, 0x40, false},
    {65, VK_F1 + 6, 0x41, false}, {66, VK_F1 + 7, 0x42, false}, {67, VK_F1 + 8, 0x43, false},
    {68, VK_F10, 0x44, false},
    // Num Lock shares 0x45 with Pause and is the one with the extended bit.
    {69, VK_NUMLOCK, 0x45, true}, {70, VK_SCROLL, 0x46, false},
    // The keypad's digit keys; with Num Lock off they are the navigation keys (see below).
    {71, VK_NUMPAD0 + 7, 0x47, false}, {72, VK_NUMPAD0 + 8, 0x48, false},
    {73, VK_NUMPAD0 + 9, 0x49, false}, {74, VK_SUBTRACT, 0x4A, false},
    {75, VK_NUMPAD0 + 4, 0x4B, false}, {76, VK_NUMPAD0 + 5, 0x4C, false},
    {77, VK_NUMPAD0 + 6, 0x4D, false}, {78, VK_ADD, 0x4E, false},
    {79, VK_NUMPAD0 + 1, 0x4F, false}, {80, VK_NUMPAD0 + 2, 0x50, false},
    {81, VK_NUMPAD0 + 3, 0x51, false}, {82, VK_NUMPAD0, 0x52, false},
    {83, VK_DECIMAL, 0x53, false},
    {86, VK_OEM_102, 0x56, false}, {87, VK_F1 + 10, 0x57, false}, {88, VK_F1 + 11, 0x58, false},
    {89, VK_ABNT_C1, 0x73, false}, {95, VK_ABNT_C2, 0x7E, false},
    {96, VK_RETURN, 0x1C, true}, {97, VK_RCONTROL, 0x1D, true}, {98, VK_DIVIDE, 0x35, true},
    {99, VK_SNAPSHOT, 0x37, true}, {100, VK_RMENU, 0x38, true},
    {102, VK_HOME, 0x47, true}, {103, VK_UP, 0x48, true}, {104, VK_PRIOR, 0x49, true},
    {105, VK_LEFT, 0x4B, true}, {106, VK_RIGHT, 0x4D, true}, {107, VK_END, 0x4F, true},
    {108, VK_DOWN, 0x50, true}, {109, VK_NEXT, 0x51, true}, {110, VK_INSERT, 0x52, true},
    {111, VK_DELETE, 0x53, true},
    {113, VK_VOLUME_MUTE, 0x20, true}, {114, VK_VOLUME_DOWN, 0x2E, true},
    {115, VK_VOLUME_UP, 0x30, true}, {119, VK_PAUSE, 0x45, false},
    {125, VK_LWIN, 0x5B, true}, {126, VK_RWIN, 0x5C, true}, {127, VK_APPS, 0x5D, true},
    {128, VK_BROWSER_STOP, 0x68, true}, {142, VK_SLEEP, 0x5F, true},
    {155, VK_LAUNCH_MAIL, 0x6C, true}, {156, VK_BROWSER_FAVORITES, 0x66, true},
    {158, VK_BROWSER_BACK, 0x6A, true}, {159, VK_BROWSER_FORWARD, 0x69, true},
    {163, VK_MEDIA_NEXT_TRACK, 0x19, true}, {164, VK_MEDIA_PLAY_PAUSE, 0x22, true},
    {165, VK_MEDIA_PREV_TRACK, 0x10, true}, {166, VK_MEDIA_STOP, 0x24, true},
    {172, VK_BROWSER_HOME, 0x32, true}, {173, VK_BROWSER_REFRESH, 0x67, true},
    // F13..F24.
    {183, VK_F1 + 12, 0x64, false}, {184, VK_F1 + 13, 0x65, false}, {185, VK_F1 + 14, 0x66, false},
    {186, VK_F1 + 15, 0x67, false}, {187, VK_F1 + 16, 0x68, false}, {188, VK_F1 + 17, 0x69, false},
    {189, VK_F1 + 18, 0x6A, false}, {190, VK_F1 + 19, 0x6B, false}, {191, VK_F1 + 20, 0x6C, false},
    {192, VK_F1 + 21, 0x6D, false}, {193, VK_F1 + 22, 0x6E, false}, {194, VK_F1 + 23, 0x76, false},
    {217, VK_BROWSER_SEARCH, 0x65, true},
};

// The keypad's digit keys with Num Lock off: the navigation code by keypad place.
constexpr std::pair<std::uint8_t, std::uint16_t> kKeypadNavigation[] = {
    {VK_HOME, 71}, {VK_UP, 72}, {VK_PRIOR, 73}, {VK_LEFT, 75}, {VK_CLEAR, 76}, {VK_RIGHT, 77},
    {VK_END, 79}, {VK_DOWN, 80}, {VK_NEXT, 81}, {VK_INSERT, 82}, {VK_DELETE, 83},
};

// Qt's keys that name one virtual key whatever the keyboard (keypad keys aside).
constexpr std::pair<int, std::uint8_t> kQtKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE}, {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT}, {Qt::Key_SysReq, VK_SNAPSHOT}, {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Home, VK_HOME}, {Qt::Key_End, VK_END}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT}, {Qt::Key_Shift, VK_LSHIFT}, {Qt::Key_Control, VK_LCONTROL},
    {Qt::Key_Meta, VK_LWIN}, {Qt::Key_Alt, VK_LMENU}, {Qt::Key_AltGr, VK_RMENU},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Super_L, VK_LWIN}, {Qt::Key_Super_R, VK_RWIN},
    {Qt::Key_Menu, VK_APPS}, {Qt::Key_Help, VK_HELP}, {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Select, VK_SELECT}, {Qt::Key_Execute, VK_EXECUTE}, {Qt::Key_Sleep, VK_SLEEP},
    // Shifted digits on a US keyboard still are their digit key.
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'}, {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, VK_OEM_1}, {Qt::Key_Colon, VK_OEM_1}, {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS}, {Qt::Key_Comma, VK_OEM_COMMA}, {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS}, {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD}, {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2}, {Qt::Key_QuoteLeft, VK_OEM_3}, {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4}, {Qt::Key_BraceLeft, VK_OEM_4}, {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5}, {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7}, {Qt::Key_QuoteDbl, VK_OEM_7},
    {Qt::Key_VolumeMute, VK_VOLUME_MUTE}, {Qt::Key_VolumeDown, VK_VOLUME_DOWN},
    {Qt::Key_VolumeUp, VK_VOLUME_UP}, {Qt::Key_MediaNext, VK_MEDIA_NEXT_TRACK},
    {Qt::Key_MediaPrevious, VK_MEDIA_PREV_TRACK}, {Qt::Key_MediaStop, VK_MEDIA_STOP},
    {Qt::Key_MediaPlay, VK_MEDIA_PLAY_PAUSE}, {Qt::Key_MediaTogglePlayPause, VK_MEDIA_PLAY_PAUSE},
    {Qt::Key_LaunchMail, VK_LAUNCH_MAIL}, {Qt::Key_Back, VK_BROWSER_BACK},
    {Qt::Key_Forward, VK_BROWSER_FORWARD}, {Qt::Key_Refresh, VK_BROWSER_REFRESH},
    {Qt::Key_Stop, VK_BROWSER_STOP}, {Qt::Key_Search, VK_BROWSER_SEARCH},
    {Qt::Key_Favorites, VK_BROWSER_FAVORITES}, {Qt::Key_HomePage, VK_BROWSER_HOME},
};

// Keys whose code changes on the keypad.
constexpr std::pair<int, std::uint8_t> kQtKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD}, {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Slash, VK_DIVIDE}, {Qt::Key_Period, VK_DECIMAL}, {Qt::Key_Comma, VK_DECIMAL},
};

// X key symbols of the right-hand modifiers, for events without a scan code.
constexpr std::pair<std::uint32_t, std::uint8_t> kRightModifierSymbols[] = {
    {0xFFE2, VK_RSHIFT}, {0xFFE4, VK_RCONTROL}, {0xFFEA, VK_RMENU},
    {0xFE03, VK_RMENU},  // AltGr
    {0xFFE8, VK_RWIN}, {0xFFEC, VK_RWIN},
};

// Returns 0 when the key is absent, so 0 must never be a real value in these tables. Key is
// deduced from both the table and the argument, so the argument must already have the table's
// exact key type.
template <typename Key, typename Value, std::size_t N>
std::uint32_t Lookup(const std::pair<Key, Value> (&table)[N], Key key) {
    for (const auto& [k, v] : table) {
        if (k == key) {
            return v;
        }
    }
    return 0;
}

const KeyPlace* PlaceOfEvdev(std::uint32_t nEvdev) {
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.nEvdev == nEvdev) {
            return &place;
        }
    }
    return nullptr;
}

// The first match wins: VK_RETURN finds the main Enter key (Linux 28, not extended) before the
// keypad Enter.
const KeyPlace* PlaceOfVk(std::uint32_t nVk) {
    for (const KeyPlace& place : kKeyPlaces) {
        if (place.nVk == nVk) {
            return &place;
        }
    }
    return nullptr;
}

bool IsLatinLetter(int nQtKey) { return nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z; }
bool IsDigit(int nQtKey) { return nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9; }
// Linux 71 to 83 are the keypad keys; 74 and 78 are its minus and plus, which have no navigation
// meaning.
bool IsKeypadDigitPlace(std::uint16_t nEvdev) {
    return (nEvdev >= 71 && nEvdev <= 83) && nEvdev != 74 && nEvdev != 78;
}

// Messages carry the generic Shift, Ctrl or Alt code, while the sided code stays in the stroke's
// nSidedVk.
std::uint32_t GenericVk(std::uint32_t nSidedVk) {
    switch (nSidedVk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return nSidedVk;
    }
}

// The code of a key known by its place on the keyboard.
std::uint32_t VkOfPlace(const KeyPlace& place, int nQtKey) {
    // Qt's codes for A to Z equal the letters' virtual-key codes, so the layout's letter passes
    // through; a non-Latin letter falls back to the table's US place.
    if (IsLatinLetter(nQtKey)) {
        return std::uint32_t(nQtKey);  // letters follow the layout
    }
    // A keypad digit place reporting neither a digit nor the decimal key means Num Lock is off.
    // Example: keypad 7 reporting Qt::Key_Home gives VK_HOME, while the place keeps scan code 0x47
    // without the extended bit, unlike the separate Home key.
    if (IsKeypadDigitPlace(place.nEvdev) && !IsDigit(nQtKey) && nQtKey != Qt::Key_Period &&
        nQtKey != Qt::Key_Comma) {
        if (std::uint32_t nVk = Lookup(kQtKeys, nQtKey)) {
            return nVk;  // Num Lock off: the navigation key
        }
    }
    return place.nVk;
}

// The code of a key known by Qt's key alone.
std::uint32_t VkOfQtKey(int nQtKey, bool bKeypad, std::uint32_t nSymbol) {
    // Used when no native scan code matched a place; keypad membership comes from Qt's
    // KeypadModifier.
    if (IsLatinLetter(nQtKey)) {
        return std::uint32_t(nQtKey);
    }
    if (IsDigit(nQtKey)) {
        // Example: Qt::Key_5 with the keypad modifier gives VK_NUMPAD0 + 5; without it, the
        // digit's own code.
        return bKeypad ? VK_NUMPAD0 + std::uint32_t(nQtKey - Qt::Key_0) : std::uint32_t(nQtKey);
    }
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24) {
        return VK_F1 + std::uint32_t(nQtKey - Qt::Key_F1);
    }
    // The keypad table goes first because the same Qt keys are also in kQtKeys with main-keyboard
    // codes, such as Key_Asterisk as '8'.
    if (bKeypad) {
        if (std::uint32_t nVk = Lookup(kQtKeypadKeys, nQtKey)) {
            return nVk;
        }
    }
    std::uint32_t nVk = Lookup(kQtKeys, nQtKey);
    // kQtKeys gives the left-hand code for each modifier; the native key symbol decides whether
    // the right-hand one was meant.
    if (nVk == VK_LSHIFT || nVk == VK_LCONTROL || nVk == VK_LMENU || nVk == VK_LWIN) {
        if (std::uint32_t nRight = Lookup(kRightModifierSymbols, nSymbol)) {
            nVk = nRight;
        }
    }
    return nVk;
}

KeyStroke StrokeOfPlace(const KeyPlace& place, std::uint32_t nSidedVk) {
    KeyStroke stroke;
    stroke.nSidedVk = nSidedVk;
    stroke.nVk = GenericVk(nSidedVk);
    stroke.nScanCode = place.nScanCode;
    stroke.bExtended = place.bExtended;
    return stroke;
}

}  // namespace

KeyStroke KeyStrokeOf(const QKeyEvent& event) {
    const int nQtKey = event.key();
    const std::uint32_t nNative = event.nativeScanCode();
    // XKB numbers keys 8 above the Linux keycode, so values of 8 or less cannot name a key in the
    // table. Example: native 9 is Linux 1, giving VK_ESCAPE with scan code 0x01.
    if (nNative > 8) {
        if (const KeyPlace* pPlace = PlaceOfEvdev(nNative - 8)) {
            return StrokeOfPlace(*pPlace, VkOfPlace(*pPlace, nQtKey));
        }
    }

    // Reached when the scan code is missing or not in the table.
    const bool bKeypad = event.modifiers().testFlag(Qt::KeypadModifier);
    const std::uint32_t nSidedVk = VkOfQtKey(nQtKey, bKeypad, event.nativeVirtualKey());
    if (nSidedVk == 0) {
        return {};
    }
    // The scan code of the key's usual place.
    const KeyPlace* pPlace = nullptr;
    // Qt's Key_Enter is the keypad Enter, so it takes the extended place of Linux 96.
    if (nQtKey == Qt::Key_Enter) {
        pPlace = PlaceOfEvdev(96);
    } else if (bKeypad) {
        // Num Lock off on the keypad: the navigation code maps back to its keypad place, so keypad
        // Home keeps scan code 0x47 without the extended bit. The cast gives Lookup the table's
        // key type.
        if (std::uint16_t nEvdev = std::uint16_t(Lookup(kKeypadNavigation, std::uint8_t(nSidedVk)))) {
            pPlace = PlaceOfEvdev(nEvdev);
        }
    }
    if (!pPlace) {
        pPlace = PlaceOfVk(nSidedVk);
    }
    // A code with no place keeps the stroke's default scan code and extended flag.
    if (!pPlace) {
        KeyStroke stroke;
        stroke.nSidedVk = nSidedVk;
        stroke.nVk = GenericVk(nSidedVk);
        return stroke;
    }
    return StrokeOfPlace(*pPlace, nSidedVk);
}

std::optional<KeyMessage> KeyMessageOf(const QKeyEvent& event) {
    const bool bUp = event.type() == QEvent::KeyRelease;
    // Qt reports a held key as release and press pairs marked auto-repeat; dropping those releases
    // leaves a run of key-downs, which get the previous-state bit below.
    if (bUp && event.isAutoRepeat()) {
        return std::nullopt;
    }
    const KeyStroke stroke = KeyStrokeOf(event);
    if (stroke.nVk == 0) {
        return std::nullopt;
    }
    // The window system reports a modifier key's own press without its modifier flag.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Alt's own key counts as Alt down, while Ctrl's own key does not count as Ctrl down.
    const bool bAltDown = modifiers.testFlag(Qt::AltModifier) || stroke.nVk == VK_MENU;
    const bool bCtrlDown = modifiers.testFlag(Qt::ControlModifier) && stroke.nVk != VK_CONTROL;
    // A system message is Alt without Ctrl, or F10. Example: Alt+F4 gives WM_SYSKEYDOWN with bit
    // 29, Ctrl+Alt+Delete a plain WM_KEYDOWN, and F10 alone WM_SYSKEYDOWN without bit 29.
    const bool bSystem = (bAltDown && !bCtrlDown) || stroke.nVk == VK_F10;

    KeyMessage message;
    message.msg = bUp ? (bSystem ? WM_SYSKEYUP : WM_KEYUP) : (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN);
    message.wParam = stroke.nVk;
    // The repeat count takes bits 0 to 15 and is at least 1: a count of 0 becomes 1, and anything
    // above 0xFFFF is cut to 0xFFFF.
    const std::uint32_t nRepeat = std::uint32_t(std::clamp(event.count(), 1, 0xFFFF));
    std::uint32_t nBits = nRepeat | (std::uint32_t(stroke.nScanCode) << 16);
    if (stroke.bExtended) {
        nBits |= 1u << 24;
    }
    if (bSystem && bAltDown) {
        nBits |= 1u << 29;
    }
    // Example: releasing right Ctrl (scan 0x1D, extended) gives WM_KEYUP with lParam 1 | 0x1D <<
    // 16 | 1 << 24 | 1 << 30 | 1 << 31 = 0xC11D0001.
    if (bUp || event.isAutoRepeat()) {
        nBits |= 1u << 30;  // the key was down before
    }
    if (bUp) {
        nBits |= 1u << 31;
    }
    message.lParam = std::intptr_t(nBits);
    return message;
}

// Recovers the sided modifier code from a message built as above: extended Ctrl and Alt are the
// right-hand keys, and Shift's side comes from its scan code.
std::uint32_t CapturedKeyCode(std::uintptr_t wParam, std::intptr_t lParam) {
    const bool bExtended = (lParam >> 24) & 1;
    if (wParam == VK_CONTROL && bExtended) {
        return VK_RCONTROL;
    }
    if (wParam == VK_MENU && bExtended) {
        return VK_RMENU;
    }
    // Bit 20 is bit 4 of the scan code: set for right Shift (0x36), clear for left Shift (0x2A).
    if (wParam == VK_SHIFT && ((lParam >> 20) & 1)) {
        return VK_RSHIFT;
    }
    return std::uint32_t(wParam);
}

}  // namespace pexon
