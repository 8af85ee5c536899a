// The function code of a button or key and the 80-byte record that carries it. The same bytes
// live in the catalogue tables, in pro.dct and in exported profiles, so the layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Types.h"

namespace pexon {

// A 32-bit function code: kind in bits 24..31, value in bits 0..23; 0 = nothing assigned.
using FunctionCode = uint32_t;
using funid = FunctionCode;

enum FunctionKind : uint8_t {
    kKindNone = 0,
    kKindMouseButton = 1,
    kKindKey = 2,
    kKindLaunch = 3,
    kKindMedia = 4,
    kKindMacro = 5,
    kKindSpecial = 8,
    kKindRaw = 9,
};

constexpr FunctionCode MakeFunid(uint32_t kind, uint32_t value) { return (kind << 24) | (value & 0xFFFFFF); }
constexpr uint32_t KindOf(FunctionCode f) { return f >> 24; }
constexpr uint32_t ValueOf(FunctionCode f) { return f & 0xFFFFFF; }

// Function values by kind. Kinds 3 and 4 share the consumer values; FunctionName picks the
// text by value alone, which is why the mouse's forward/back and the browser's share a text.
enum MouseButtonValue : uint32_t {
    kMouseLeftClick = 17,
    kMouseMiddleClick = 18,
    kMouseRightClick = 19,  // the context-menu button
    kMouseForward = 20,
    kMouseBack = 21,
    kMouseDoubleClick = 22,
    kMouseThreeClick = 23,
};

// Kind 2: the keys sit in the modifier byte, key1 and key2. The keyboard tables use 0xA0,
// the mouse tables 0xA1; captured combinations use 0xA1 only when they hold a modifier.
enum KeyComboValue : uint32_t {
    kKeyComboPlain = 0xA0,
    kKeyComboWithModifier = 0xA1,
};

enum MediaValue : uint32_t {
    kMediaMenuEntry = 0,  // the media menu's own entry, no function
    kMediaPlayer = 33,
    kMediaPlayPause = 34,
    kMediaStop = 35,
    kMediaPreviousTrack = 36,
    kMediaNextTrack = 37,
    kMediaVolumeUp = 38,
    kMediaVolumeDown = 39,
    kMediaMute = 40,
    kMediaMail = 48,
    kMediaCalculator = 49,
    kMediaExplorer = 50,
    kMediaSearch = 51,
    kMediaBrowserHome = 52,
    kMediaBrowserBack = 53,
    kMediaBrowserForward = 54,
    kMediaBrowserStop = 55,
    kMediaBrowserRefresh = 56,
    kMediaBrowserFavourites = 57,
};

enum SpecialValue : uint32_t {
    kSpecialDpiMenuEntry = 0,  // the DPI menu's own entry, no function
    kSpecialThreeClick = 23,
    kSpecialKeyOff = 162,
    kSpecialShift = 163,
    kSpecialFire = 164,     // parameter bytes 32, 33: fire settings; byte 34: the key to repeat
    kSpecialDpiLock = 166,  // parameter: 1-based step of the current sensor's DPI table
    kSpecialRgb = 167,
    kSpecialDpiUp = 168,
    kSpecialDpiDown = 169,
    kSpecialDpiCycle = 170,
    kSpecialModeSwitch = 171,
    kSpecialMouse172 = 172,  // mouse-only device function without a name
    kSpecialMouse173 = 173,  // mouse-only device function without a name; passes its parameter
    kSpecialRgbSwitch = 174,
    kSpecialKeyboard176 = 176,
    kSpecialKeyboard177 = 177,
    kSpecialSpeedUp = 178,
    kSpecialSpeedDown = 179,
    kSpecialKeyboard180 = 180,
    kSpecialBrightnessUp = 181,
    kSpecialBrightnessDown = 182,
    kSpecialKeyboard183 = 183,
};

// Codes that key lists use beside the Windows virtual-key codes.
enum ExtraKeyCode : uint8_t {
    kVkMouseLeft = 240,
    kVkMouseRight = 241,
    kVkMouseMiddle = 242,
    kVkFn = 250,
    kVkKeypadEnter = 253,  // only as a source of the keypad Enter usage
    kVkNone = 255,
};

// Extra codes of the key a fire function repeats (parameter byte 34), after the mouse buttons.
enum FireKeyCode : uint8_t {
    kFireMouseForward = 243,
    kFireMouseBack = 244,
    kFireTilt1 = 245,
    kFireTilt2 = 246,
};

// Modifier byte bits of a kind-2 (key) function.
enum ModifierBit : uint8_t {
    kModLCtrl = 0x01,
    kModLShift = 0x02,
    kModLAlt = 0x04,
    kModLWin = 0x08,
    kModRCtrl = 0x10,
    kModRShift = 0x20,
    kModRAlt = 0x40,
    kModRWin = 0x80,
};

// The keyboard's Fn-layer function of a key, laid out like bytes 0..39 of a KeyEntry; only
// funid, macro id, the four key bytes and the parameter are used.
struct KeyFnHalf {
    uint32_t funid = 0;         // 40
    uint8_t reserved1[20] = {};  // 44..63
    uint32_t dwMacroId = 0;     // 64
    uint8_t bModifier = 0;      // 68
    uint8_t key1 = 0;           // 69
    uint8_t key2 = 0;           // 70
    uint8_t bModifierVk = 0;    // 71
    uint32_t dwParam = 0;       // 72
    uint8_t reserved2[4] = {};  // 76..79
};
static_assert(sizeof(KeyFnHalf) == 40);

struct KeyEntry {
    uint32_t funid = 0;        // 0: function code
    Rect rc;                   // 4: the key's rectangle on its device picture (catalogue data)
    int32_t nMatrixIndex = 0;  // 20: button slot, key-matrix position or LED index (catalogue data)
    uint32_t dwMacroId = 0;    // 24: macro id (kind 5)
    uint8_t bModifier = 0;     // 28: modifier bits (kind 2)
    uint8_t key1 = 0;          // 29
    uint8_t key2 = 0;          // 30
    uint8_t bModifierVk = 0;   // 31: virtual-key code of a key that is one modifier alone
    uint32_t dwParam = 0;      // 32: function parameter (fire settings in bytes 32..34)
    int32_t nFnSlot = 0;       // 36: keyboard Fn slot, -1 = none (catalogue data)
    KeyFnHalf fn;              // 40: keyboard Fn-layer function
};
static_assert(sizeof(KeyEntry) == 80);
static_assert(offsetof(KeyEntry, funid) == 0);
static_assert(offsetof(KeyEntry, rc) == 4);
static_assert(offsetof(KeyEntry, nMatrixIndex) == 20);
static_assert(offsetof(KeyEntry, dwMacroId) == 24);
static_assert(offsetof(KeyEntry, bModifier) == 28);
static_assert(offsetof(KeyEntry, key1) == 29);
static_assert(offsetof(KeyEntry, key2) == 30);
static_assert(offsetof(KeyEntry, bModifierVk) == 31);
static_assert(offsetof(KeyEntry, dwParam) == 32);
static_assert(offsetof(KeyEntry, nFnSlot) == 36);
static_assert(offsetof(KeyEntry, fn) + offsetof(KeyFnHalf, funid) == 40);
static_assert(offsetof(KeyEntry, fn) + offsetof(KeyFnHalf, dwMacroId) == 64);
static_assert(offsetof(KeyEntry, fn) + offsetof(KeyFnHalf, bModifier) == 68);
static_assert(offsetof(KeyEntry, fn) + offsetof(KeyFnHalf, key1) == 69);
static_assert(offsetof(KeyEntry, fn) + offsetof(KeyFnHalf, key2) == 70);
static_assert(offsetof(KeyEntry, fn) + offsetof(KeyFnHalf, bModifierVk) == 71);
static_assert(offsetof(KeyEntry, fn) + offsetof(KeyFnHalf, dwParam) == 72);

}  // namespace pexon
