/*
 * Turns a key entry's function into the keyboard's 32-bit code, and a macro record into the
 * keyboard's macro buffer bytes. KbKeyCode sorts by the function's kind and hands each kind to one
 * helper. FnFunctionOf lets a key's Fn-layer half go through the same path. Macro codes leave the
 * low byte 0, and PlaceMacros later puts the buffer number there.
 */
#include "device/keyboard/KbKeyCode.h"

#include <algorithm>
#include <cstring>

#include "app/Log.h"
#include "keys/HidUsage.h"

namespace pexon {
namespace {

uint32_t MouseButtonCode(uint32_t value) {
    switch (value) {
        case kMouseLeftClick: return 0x070000F0;
        case kMouseMiddleClick: return 0x070000F2;
        case kMouseRightClick: return 0x070000F1;
        case kMouseForward: return 0x070000F3;
        case kMouseBack: return 0x070000F4;
        case kMouseThreeClick: return 0x130;
        default: return kNoKeyCode;
    }
}

// A key that is one modifier alone is sent as the modifier's own usage.
uint32_t ModifierOnlyCode(uint8_t modifiers) {
    // Both Win keys give the same code. A byte with two modifiers set, or none, matches no case
    // and gives 0.
    switch (modifiers) {
        case kModLCtrl: return 0x060000E0;
        case kModLShift: return 0x060000E1;
        case kModLAlt: return 0x060000E2;
        case kModLWin:
        case kModRWin: return 0x060000E3;
        case kModRCtrl: return 0x060000E4;
        case kModRShift: return 0x060000E5;
        case kModRAlt: return 0x060000E6;
        default: return 0;
    }
}

constexpr int32_t kMainEnterMatrix = 81;
constexpr int32_t kKeypadEnterMatrix = 130;

uint32_t KeyCode(const KeyEntry& entry) {
    // A bare Fn key gets a fixed code of its own before any usage lookup.
    if (entry.bModifier == 0 && entry.key1 == kVkFn) return 0x20000000;
    // A key1 of 0 means only modifiers are held, so the code comes from the modifier byte alone.
    if (entry.key1 == 0) return ModifierOnlyCode(entry.bModifier);
    uint32_t usage = HidUsageOfVk(entry.key1);
    // Both Enter keys share one virtual-key code; the matrix position tells them apart.
    if (entry.key1 == 13) {
        if (entry.nMatrixIndex == kMainEnterMatrix) usage = 0x28;
        else if (entry.nMatrixIndex == kKeypadEnterMatrix) usage = 0x58;
    }
    // The modifier byte goes in bits 15..8 and the usage below it: a modifier byte of 0x02 with
    // usage 0x04 gives 0x0204.
    return uint32_t(entry.bModifier) * 256 + usage;
}

uint32_t MacroCode(const KeyEntry& entry, const MacroList* macros) {
    // A null list and an unknown id both log and give kNoKeyCode, which PlaceKeys reports and
    // skips.
    const MacroRecord* macro = macros != nullptr ? macros->FindById(entry.dwMacroId) : nullptr;
    if (macro == nullptr) {
        LogWrite("keyinfo_to_hardware_code can't find macro id 0x%x", entry.dwMacroId);
        return kNoKeyCode;
    }
    // The loop mode picks the upper bytes, and an unknown mode gets the plain form. The low byte
    // stays 0 for the buffer number PlaceMacros writes there.
    switch (macro->dwLoopMode) {
        case 0: return 0x10000100;
        case 1: return 0x10000500;
        case 2: return 0x10000400;
        default: return 0x10000000;
    }
}

uint32_t SpecialCode(const KeyEntry& entry) {
    switch (ValueOf(entry.funid)) {
        case kSpecialThreeClick: return 0x130;
        // Key off is code 0, not kNoKeyCode, so PlaceKeys writes the key as 0 instead of skipping
        // it.
        case kSpecialKeyOff: return 0;
        case kSpecialFire: {
            uint8_t param[4];
            // The bytes of dwParam are read in memory order. The first goes to bits 31..24, the
            // second to 23..16, the third through FireKeyUsage to 15..8, and 0x20 fills the low
            // byte.
            std::memcpy(param, &entry.dwParam, sizeof param);
            return uint32_t(param[0]) << 24 | uint32_t(param[1]) << 16 | uint32_t(FireKeyUsage(param[2])) << 8 | 0x20;
        }
        case kSpecialDpiLock: return 0x8140;
        case kSpecialRgb: return 0x250;
        case kSpecialDpiUp: return 0x2040;
        case kSpecialDpiDown: return 0x4040;
        case kSpecialDpiCycle: return 0x40;
        case kSpecialModeSwitch: return 0x650;
        case kSpecialKeyboard176: return 0x0B000300;
        case kSpecialKeyboard177: return 0x12000300;
        case kSpecialSpeedUp: return 0x0D000100;
        case kSpecialSpeedDown: return 0x0D000200;
        case kSpecialKeyboard180: return 0x0D000300;
        case kSpecialBrightnessUp: return 0x0C000100;
        case kSpecialBrightnessDown: return 0x0C000200;
        case kSpecialKeyboard183: return 0x0C000300;
        default: return kNoKeyCode;
    }
}

// The modifier keys a macro presses are sent as the left-hand usages.
uint8_t MacroKey(uint16_t vk) {
    switch (vk) {
        case 16: case 160: case 161: return 0xE1;
        case 17: case 162: case 163: return 0xE0;
        case 18: case 164: case 165: return 0xE2;
        case 91: case 92: return 0xE3;
        // These three pass through unchanged. Any value above 0xFF gives 0, which makes
        // KbMacroToDevice drop the event.
        case 240: case 241: case 242: return uint8_t(vk);
        default: return vk <= 0xFF ? HidUsageOfVk(vk) : 0;
    }
}

}  // namespace

uint32_t KbKeyCode(const KeyEntry& entry, const MacroList* macros) {
    switch (KindOf(entry.funid)) {
        case kKindMouseButton: return MouseButtonCode(ValueOf(entry.funid));
        case kKindKey: return KeyCode(entry);
        case kKindLaunch:
        case kKindMedia: {
            const uint16_t usage = ConsumerUsageOf(ValueOf(entry.funid));
            // Launch and media functions add their consumer usage to 0x04000000. A usage of 0
            // means none is known, so there is no code.
            return usage != 0 ? 0x04000000u + usage : kNoKeyCode;
        }
        case kKindMacro: return MacroCode(entry, macros);
        case kKindSpecial: return SpecialCode(entry);
        // Raw entries send dwParam unchanged as the code.
        case kKindRaw: return entry.dwParam;
        default: return kNoKeyCode;
    }
}

KeyEntry FnFunctionOf(const KeyEntry& key) {
    KeyEntry fn;
    fn.funid = key.fn.funid;
    fn.nMatrixIndex = key.nMatrixIndex;
    fn.dwMacroId = key.fn.dwMacroId;
    fn.bModifier = key.fn.bModifier;
    fn.key1 = key.fn.key1;
    fn.key2 = key.fn.key2;
    fn.bModifierVk = key.fn.bModifierVk;
    fn.dwParam = key.fn.dwParam;
    // The copy gets no Fn slot of its own.
    fn.nFnSlot = -1;
    return fn;
}

int KbMacroToDevice(const MacroRecord& macro, std::span<uint8_t> out, size_t bufferSize) {
    // With at least 8 bytes, the size_t subtractions in the room check below cannot wrap.
    if (bufferSize < 8 || bufferSize > out.size()) return 0;
    const std::span<uint8_t> buf = out.first(bufferSize);
    std::fill(buf.begin(), buf.end(), uint8_t(0));
    // A loop count of 0 is stored as 1, big-endian in the first two bytes.
    const uint16_t loops = macro.wLoopCount == 0 ? uint16_t(1) : macro.wLoopCount;
    buf[0] = uint8_t(loops >> 8);
    buf[1] = uint8_t(loops);

    size_t p = 2;
    const size_t events = MacroEventCount(macro);
    for (size_t i = 0; i < events; ++i) {
        const MacroEvent event = MacroEventAt(macro, i);
        const uint32_t d = event.dwDelay;
        // Room for the event and the two-byte end mark.
        if ((d > 127 && p >= bufferSize - 7) || (d <= 127 && p >= bufferSize - 3)) break;
        const uint8_t key = MacroKey(event.wKey);
        if (key == 0) {
            LogWrite("StMacro_To_HdMacro: get wrong hid");
            // A key with no usage is dropped without writing anything or advancing p.
            continue;
        }
        // Bit 7 of the head byte marks a release.
        const uint8_t release = event.wDown != 0 ? 0x00 : 0x80;
        if (d > 127) {
            // Long pauses: the remainder (at least 3 ms) in the head byte, the hundreds after.
            const uint32_t hundreds = std::min<uint32_t>(d / 100, 0xFFFF);
            // A press after 250 ms gives head 50, then the key, 0, 3, 0x00, 0x02. A delay of 200
            // puts 3 in the head, because the remainder 0 is raised to 3.
            buf[p] = uint8_t(release | std::max<uint32_t>(d % 100, 3));
            buf[p + 1] = key;
            buf[p + 2] = 0;
            buf[p + 3] = 3;
            buf[p + 4] = uint8_t(hundreds >> 8);
            buf[p + 5] = uint8_t(hundreds);
            p += 6;
        } else {
            // The keyboard cannot time a pause shorter than 3 ms.
            buf[p] = uint8_t(release | (d > 3 ? d : 3));
            buf[p + 1] = key;
            p += 2;
        }
    }
    // The two end-mark bytes are the zeros left by the fill: they are counted but not written.
    return int(p + 2);
}

}  // namespace pexon
