// Keys as the program's windows see them. A key event from the window system becomes a key
// message with a virtual-key code in wParam and, in lParam, the key's set-1 scan code (bits
// 16..23), the extended-key bit (24, the 0xE0-prefixed keys: right Ctrl and Alt, the arrow
// block, keypad Enter and /), the Alt context bit (29), the previous-state bit (30) and the
// transition bit (31). As with any PC keyboard driver, wParam names Shift, Ctrl and Alt
// without their side; key capture tells right from left by the extended bit (Ctrl, Alt) and
// the right Shift's scan code 0x36 (lParam bit 20).
#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace pexon {

struct KeyStroke {
    std::uint32_t nVk = 0;        // wParam of the key message; 0 for a key without a code
    std::uint32_t nSidedVk = 0;   // 0xA0..0xA5 for Shift, Ctrl, Alt by side, else nVk
    std::uint8_t nScanCode = 0;   // set-1 make code, without the 0xE0 prefix
    bool bExtended = false;       // the key has the 0xE0 prefix
};

struct KeyMessage {
    std::uint32_t msg = 0;  // WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Which key an event is. The physical key comes from the native scan code, which on Linux
// is the xkb keycode (evdev keycode + 8); letters follow the keyboard layout, as they do
// for virtual-key codes. Without a scan code (synthetic events, platforms without one) the
// key is found from Qt's key and, for the modifiers' side, the native key symbol; a
// modifier of unknown side counts as the left one.
KeyStroke KeyStrokeOf(const QKeyEvent& event);

// The message for a key event: WM_SYSKEYDOWN/UP while Alt is held without Ctrl and for F10,
// else WM_KEYDOWN/UP. None for keys without a code and for the releases the window system
// inserts between auto-repeated presses (a held key repeats its press only, bit 30 set).
std::optional<KeyMessage> KeyMessageOf(const QKeyEvent& event);

// The key code that key capture and macro recording store for a key message: the message's
// code, except right Ctrl (0xA3), right Alt (0xA5) and right Shift (0xA1).
std::uint32_t CapturedKeyCode(std::uintptr_t wParam, std::intptr_t lParam);

}  // namespace pexon
