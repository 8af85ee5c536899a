/*
 * Fills gVar.kb from the KBKEY and FN sections of Cfg.ini and the KEY section of Led.ini, each
 * entry a K<n> value parsed by ParseKeyLine. A key-kind entry whose code is a modifier's virtual
 * key becomes a modifier-bit entry through SetKeyFunction. ReadFnKeys writes into kb.keys[n-1], so
 * it needs ReadKeyboardKeys to have run first; MatrixIndexOfKey then searches the filled table.
 */
#include <string>

#include "catalogue/GlobalVars.h"
#include "catalogue/Keyboard.h"
#include "catalogue/Readers.h"
#include "catalogue/ValueSyntax.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {
namespace {

constexpr const char* kKbKey = "KBKEY";
constexpr const char* kFn = "FN";
constexpr const char* kLedKey = "KEY";
// The keyboard gives out at most this many Fn-layer functions.
constexpr int kMaxFnSlots = 64;

// One K<n> value of KBKEY or Led.ini: left, top, right, bottom (decimal), kind, code, param
// (hexadecimal), matrix or LED index (decimal). Numbers the value leaves out are 0.
struct KeyLine {
    Rect rc;
    uint32_t kind = 0, code = 0, param = 0, index = 0;
};

KeyLine ParseKeyLine(std::u16string_view text) {
    uint32_t v[8] = {};
    // Fields are read with the bases listed; any the value leaves out stay at 0 from v's
    // initialiser.
    ReadKeyboardList(text, 8, {10, 10, 10, 10, 16, 16, 16, 10}, v);
    KeyLine k;
    k.rc = Rect{int32_t(v[0]), int32_t(v[1]), int32_t(v[2]), int32_t(v[3])};
    k.kind = v[4];
    k.code = v[5];
    k.param = v[6];
    k.index = v[7];
    return k;
}

KeyEntry EmptyKeyboardEntry() {
    KeyEntry e;
    e.nMatrixIndex = -1;
    e.nFnSlot = -1;
    return e;
}

void WarnSharedMatrixIndexes(const KeyboardVars& kb) {
    for (int i = 0; i < kb.nKeyCount; ++i) {
        // Entries with funid 0 are unfilled and never counted as sharing an index.
        if (kb.keys[i].funid == 0) continue;
        for (int j = 0; j < kb.nKeyCount; ++j) {
            if (j == i || kb.keys[j].funid == 0 || kb.keys[j].nMatrixIndex != kb.keys[i].nMatrixIndex) continue;
            // A shared pair is warned about twice, once as (i, j) and once as (j, i).
            PlainBox(u"Warning", FormatU16("Key%d and Key%d has the same matrix index", i, j));
        }
    }
}

}  // namespace

uint8_t ModifierBitOfVk(int vk) {
    switch (vk) {
        // Generic and left-side codes give the same left bit, so 16 and 160 both mean left Shift.
        case 16: case 160: return kModLShift;
        case 17: case 162: return kModLCtrl;
        case 18: case 164: return kModLAlt;
        case 91: return kModLWin;
        case 92: return kModRWin;
        case 161: return kModRShift;
        case 163: return kModRCtrl;
        case 165: return kModRAlt;
        default: return 0;
    }
}

uint8_t ModifierVkOf(int vk) {
    switch (vk) {
        case 16: case 160: return 16;
        case 17: case 162: return 17;
        case 18: case 164: return 18;
        case 91: case 92: case 161: case 163: case 165: return uint8_t(vk);
        default: return 0;
    }
}

void SetKeyFunction(uint32_t code, uint8_t& modifier, uint8_t& key1, uint8_t& modifierVk, bool setModifierVk) {
    // The low byte becomes key1 first and is cleared again when the code turns out to be a
    // modifier.
    key1 = uint8_t(code);
    // Compared as given, so a code such as 0x1A0 is no Shift key.
    const int vk = code > 0xFF ? 0 : int(code);
    if (const uint8_t bit = ModifierBitOfVk(vk)) {
        key1 = 0;
        modifier = bit;
        if (setModifierVk) modifierVk = ModifierVkOf(vk);
    }
}

int MatrixIndexOfKey(int vk) {
    const uint8_t bit = ModifierBitOfVk(vk);
    const KeyboardVars& kb = gVar.kb;
    for (int i = 0; i < kb.nKeyCount; ++i) {
        const KeyEntry& e = kb.keys[i];
        if (e.funid == 0) continue;
        // A modifier entry matches any vk with the same bit, so 16 and 160 both find a left-Shift
        // key; a non-modifier vk has bit 0 and never matches a modifier entry.
        const bool match = e.bModifier == 0 ? e.key1 == vk : (bit & e.bModifier) != 0;
        if (match) return e.nMatrixIndex;
    }
    return -1;
}

void ReadKeyboardKeys(const IniFile& cfg) {
    KeyboardVars& kb = gVar.kb;
    // Reading stops at the first missing K<n> or once 150 entries are kept.
    for (int n = 1; kb.nKeyCount < kKeyboardKeys; ++n) {
        const std::u16string text = cfg.GetString(kKbKey, FormatUtf8("K%d", n), u"", kDefaultBufferSize);
        if (text.empty()) break;
        const KeyLine line = ParseKeyLine(text);
        KeyEntry& e = kb.keys[kb.nKeyCount];
        e = EmptyKeyboardEntry();
        e.rc = line.rc;
        if (line.kind == kKindKey) {
            e.funid = MakeFunid(kKindKey, kKeyComboPlain);
            // The value's modifier bits are kept unless the code is a modifier, which replaces
            // them: code 160 gives left Shift alone, key1 0 and bModifierVk 16.
            e.bModifier = uint8_t(line.param);
            SetKeyFunction(line.code, e.bModifier, e.key1, e.bModifierVk, true);
        } else {
            // Other kinds pack the kind into the top byte and the low 24 bits of the code below
            // it.
            e.funid = (line.kind << 24) | (line.code & 0xFFFFFF);
            if (line.kind == kKindRaw) e.dwParam = line.param;
        }
        // Only the low byte counts, so the index is 0..255, and values from 150 up are refused
        // below.
        e.nMatrixIndex = int32_t(line.index & 0xFF);
        if (e.nMatrixIndex >= kKeyboardKeys) {
            PlainBox(u"Warning", u"Wrong matrix index value!");
            e = EmptyKeyboardEntry();  // the next key takes this entry
            continue;
        }
        ++kb.nKeyCount;
    }
    if (gVar.Debug != 0) WarnSharedMatrixIndexes(kb);
}

void ReadLedLayout(const IniFile& led) {
    KeyboardVars& kb = gVar.kb;
    kb.nLedCount = 0;
    // Entry n-1 belongs to K<n>; the first missing K<n> ends the layout.
    for (int n = 1; n <= kKeyboardKeys; ++n) {
        const std::u16string text = led.GetString(kLedKey, FormatUtf8("K%d", n), u"", kDefaultBufferSize);
        if (text.empty()) break;
        const KeyLine line = ParseKeyLine(text);
        KeyEntry& e = kb.leds[n - 1];
        e = KeyEntry{};
        e.rc = line.rc;
        if (line.kind == kKindKey) {
            e.funid = MakeFunid(kKindKey, kKeyComboPlain);
            e.bModifier = uint8_t(line.param);
            uint8_t bit = 0, unusedVk = 0;
            SetKeyFunction(line.code, bit, e.key1, unusedVk, false);
            e.bModifier |= bit;  // the value's own modifier bits stay
        } else {
            e.funid = (line.kind << 24) | (line.code & 0xFFFFFF);
        }
        e.nMatrixIndex = int32_t(line.index & 0xFF);
        ++kb.nLedCount;
    }
}

void ReadFnKeys(const IniFile& cfg) {
    KeyboardVars& kb = gVar.kb;
    // Entries without an FN value keep slot -1.
    for (KeyEntry& e : kb.keys) e.nFnSlot = -1;
    int slot = 0;
    // Missing K<n> values are skipped, not ended on, so gaps in FN numbering are allowed.
    for (int n = 1; n <= kKeyboardKeys; ++n) {
        const std::u16string text = cfg.GetString(kFn, FormatUtf8("K%d", n), u"", kDefaultBufferSize);
        if (text.empty()) continue;
        // Slots 0..63 are given out in K order; the 65th present value warns and ends the reading.
        if (slot == kMaxFnSlots) {
            // One more key wants an Fn function than the keyboard has slots for.
            PlainBox(u"Warning", u"k>=64");
            break;
        }
        uint32_t v[3] = {};
        ReadKeyboardList(text, 3, {16}, v);
        const uint32_t kind = v[0], code = v[1], param = v[2];
        // The FN value for K<n> goes to the entry at index n-1 of the key table.
        KeyEntry& e = kb.keys[n - 1];
        e.nFnSlot = slot++;
        e.fn = KeyFnHalf{};
        if (kind == kKindKey) {
            e.fn.funid = MakeFunid(kKindKey, kKeyComboPlain);
            SetKeyFunction(code, e.fn.bModifier, e.fn.key1, e.fn.bModifierVk, true);
        } else {
            e.fn.funid = (kind << 24) | (code & 0xFF);
            e.fn.dwParam = param;
        }
    }
}

}  // namespace pexon
