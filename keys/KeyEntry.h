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
