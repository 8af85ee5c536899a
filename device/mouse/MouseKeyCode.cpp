/*
 * Turns a key's function entry into the 32-bit code the mouse's key matrix holds. Dispatch is by
 * the function's kind: mouse buttons get fixed codes, and keys pack two HID usages and the
 * modifiers. Launch and media functions send a consumer mask, macros send a code chosen by loop
 * mode, and specials have their own table. The final step clears bits 3..0 for the slot number
 * that the matrix builder adds.
 */
#include "device/mouse/MouseKeyCode.h"

#include "app/Log.h"
#include "catalogue/Sensors.h"
#include "keys/HidUsage.h"
#include "macro/MacroList.h"

namespace pexon {
namespace {

constexpr uint32_t kCodeKeyOff = 0x150;
constexpr uint32_t kCodeThreeClick = 0x130;

std::optional<uint32_t> MouseButtonCode(uint32_t value) {
    switch (value) {
        case kMouseLeftClick: return 0xF010;
        case kMouseMiddleClick: return 0xF210;
        case kMouseRightClick: return 0xF110;
        case kMouseForward: return 0xF410;
        case kMouseBack: return 0xF310;
        case kMouseDoubleClick: return 0x0232F020;
        case kMouseThreeClick: return kCodeThreeClick;
        default: return std::nullopt;
    }
}

// The DPI-lock code carries the step's lock code; the parameter is the 1-based step.
uint32_t DpiLockCode(uint32_t step, uint32_t sensorId) {
    uint32_t lock = 0;
    if (const SensorDpiTable* table = FindDpiTable(sensorId); table && step >= 1 && step <= table->nDpi &&
                                                               step <= uint32_t(kMaxDpiSteps)) {
        lock = table->lockCode[step - 1];
    }
    // The lock's low nibble goes into bits 11..8; lock 5 gives 0x8540.
    return 0x8040 + ((lock & 0x0F) << 8);
}

std::optional<uint32_t> SpecialCode(const KeyEntry& entry, uint32_t sensorId) {
    switch (ValueOf(entry.funid)) {
        case kSpecialThreeClick: return kCodeThreeClick;
        case kSpecialKeyOff: return kCodeKeyOff;
        case kSpecialFire: {
            const uint32_t param = entry.dwParam;
            const uint8_t key = FireKeyUsage(uint8_t(param >> 16));
            // Parameter byte 0 goes to bits 31..24, byte 1 to bits 23..16 and the key usage from
            // byte 2 to bits 15..8, with 0x20 in the low byte.
            return (param & 0xFF) << 24 | ((param >> 8) & 0xFF) << 16 | uint32_t(key) << 8 | 0x20;
        }
        case kSpecialDpiLock: return DpiLockCode(entry.dwParam, sensorId);
        case kSpecialRgb: return 0x250;
        case kSpecialDpiUp: return 0x2040;
        case kSpecialDpiDown: return 0x4040;
        case kSpecialDpiCycle: return 0x40;
        case kSpecialModeSwitch: return 0x650;
        case kSpecialMouse172: return 0x450;
        // The parameter is sent as it is, apart from the low nibble that MouseKeyCode clears.
        case kSpecialMouse173: return entry.dwParam;
        case kSpecialRgbSwitch: return 0x750;
        default: return std::nullopt;
    }
}

std::optional<uint32_t> MacroCode(const KeyEntry& entry, const MacroList* macros) {
    // A null list is handled like a macro that is not found: it is logged and gives no code.
    const MacroRecord* macro = macros ? macros->FindById(entry.dwMacroId) : nullptr;
    if (!macro) {
        LogWrite("keyinfo_to_hardware_code can't find macro id 0x%x", entry.dwMacroId);
        return std::nullopt;
    }
    // Bits 15..12 stay 0 here; BuildKeyMatrix puts the macro's buffer number there.
    switch (macro->dwLoopMode) {
        case 0: return 0x190;
        case 1: return 0x290;
        case 2: return 0x490;
        default: return 0x090;
    }
}

}  // namespace

// MouseKeyCode shifts the mask left by 8 above type 0x70, so usage 0xE2 (mask 0x10) becomes
// 0x1070.
std::optional<uint32_t> MouseConsumerMask(uint32_t usage) {
    switch (usage) {
        case 0xB5: return 0x01;
        case 0xB6: return 0x02;
        case 0xB7: return 0x04;
        case 0xCD: return 0x08;
        case 0xE2: return 0x10;
        case 0xE9: return 0x40;
        case 0xEA: return 0x80;
        case 0x183: return 0x100;
        case 0x18A: return 0x1000;
        case 0x192: return 0x2000;
        case 0x194: return 0x200;
        case 0x221: return 0x10000;
        case 0x223: return 0x20000;
        case 0x224: return 0x40000;
        case 0x225: return 0x80000;
        case 0x226: return 0x100000;
        case 0x227: return 0x200000;
        case 0x22A: return 0x400000;
        default: return std::nullopt;
    }
}

std::optional<uint32_t> MouseKeyCode(const KeyEntry& entry, const MacroList* macros, uint32_t sensorId) {
    std::optional<uint32_t> code;
    switch (KindOf(entry.funid)) {
        case kKindMouseButton: code = MouseButtonCode(ValueOf(entry.funid)); break;
        case kKindKey:
            // key2's usage goes in bits 31..24, key1's in 23..16 and the modifier byte in 15..8.
            code = uint32_t(HidUsageOfVk(entry.key2)) << 24 | uint32_t(HidUsageOfVk(entry.key1)) << 16 |
                   uint32_t(entry.bModifier) << 8 | 0x60;
            break;
        case kKindLaunch:
        case kKindMedia:
            // A usage with no mask leaves the code empty, so the function has no code.
            if (const auto mask = MouseConsumerMask(ConsumerUsageOf(ValueOf(entry.funid)))) code = *mask << 8 | 0x70;
            break;
        case kKindMacro: code = MacroCode(entry, macros); break;
        case kKindSpecial: code = SpecialCode(entry, sensorId); break;
        default: break;
    }
    // Parameter-carrying codes may have low bits set: for example, dwParam 0x1234 becomes 0x1230.
    if (code) *code &= ~0x0Fu;
    return code;
}

}  // namespace pexon
