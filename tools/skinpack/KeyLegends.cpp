/*
 * Turns a virtual-key code into the legend text for its key cap. Letters, function keys, keypad
 * digits and top-row digits are handled as numeric ranges. The top-row digits also get their
 * shifted symbol. A switch covers named keys and punctuation, where punctuation carries both its
 * main and shifted character. Any other code gives an empty legend.
 */
#include "KeyLegends.h"

namespace pexon::skinpack {

KeyLegend LegendOf(unsigned vk) {
    // Letter codes equal their uppercase ASCII code, so the code itself is the character: 0x41
    // gives "A".
    if (vk >= 0x41 && vk <= 0x5A) return {QString(QChar(char16_t(vk))), {}};
    // The range covers 24 function keys: 0x70 gives "F1" and 0x87 gives "F24".
    if (vk >= 0x70 && vk <= 0x87) return {QStringLiteral("F%1").arg(vk - 0x70 + 1), {}};
    // Unlike the top-row digits, the keypad digits get no shifted legend.
    if (vk >= 0x60 && vk <= 0x69) return {QString::number(vk - 0x60), {}};  // keypad digits
    // Indexed by digit value, so '0' maps to ')' and '1' maps to '!'. Only indices 0..9 are ever
    // used; the tenth slot holds the terminator.
    static const char16_t kDigitShift[] = u")!@#$%^&*(";
    // For example, 0x32 gives main "2" and shifted "@".
    if (vk >= 0x30 && vk <= 0x39) return {QString::number(vk - 0x30), QString(QChar(kDigitShift[vk - 0x30]))};
    switch (vk) {
    case 0x08: return {QStringLiteral("Backspace"), {}};
    case 0x09: return {QStringLiteral("Tab"), {}};
    case 0x0D: return {QStringLiteral("Enter"), {}};
    case 0x13: return {QStringLiteral("Pause"), {}};
    case 0x14: return {QStringLiteral("Caps Lock"), {}};
    case 0x1B: return {QStringLiteral("Esc"), {}};
    case 0x20: return {QString(), {}};  // the space bar stays blank
    case 0x21: return {QStringLiteral("PgUp"), {}};
    case 0x22: return {QStringLiteral("PgDn"), {}};
    case 0x23: return {QStringLiteral("End"), {}};
    case 0x24: return {QStringLiteral("Home"), {}};
    case 0x25: return {QStringLiteral("\u2190"), {}};
    case 0x26: return {QStringLiteral("\u2191"), {}};
    case 0x27: return {QStringLiteral("\u2192"), {}};
    case 0x28: return {QStringLiteral("\u2193"), {}};
    case 0x2C: return {QStringLiteral("PrtSc"), {}};
    case 0x2D: return {QStringLiteral("Ins"), {}};
    case 0x2E: return {QStringLiteral("Del"), {}};
    // Both of these codes share one legend.
    case 0x5B: case 0x5C: return {QStringLiteral("Super"), {}};
    case 0x5D: return {QStringLiteral("Menu"), {}};
    case 0x6A: return {QStringLiteral("*"), {}};
    case 0x6B: return {QStringLiteral("+"), {}};
    case 0x6D: return {QStringLiteral("-"), {}};
    case 0x6E: return {QStringLiteral("."), {}};
    case 0x6F: return {QStringLiteral("/"), {}};
    case 0x90: return {QStringLiteral("Num"), {}};
    case 0x91: return {QStringLiteral("ScrLk"), {}};
    // The side-specific codes and the generic code all share one legend, and likewise for Ctrl and
    // Alt below.
    case 0xA0: case 0xA1: case 0x10: return {QStringLiteral("Shift"), {}};
    case 0xA2: case 0xA3: case 0x11: return {QStringLiteral("Ctrl"), {}};
    case 0xA4: case 0xA5: case 0x12: return {QStringLiteral("Alt"), {}};
    // The punctuation keys carry the character printed above them as their shifted legend.
    case 0xBA: return {QStringLiteral(";"), QStringLiteral(":")};
    case 0xBB: return {QStringLiteral("="), QStringLiteral("+")};
    case 0xBC: return {QStringLiteral(","), QStringLiteral("<")};
    case 0xBD: return {QStringLiteral("-"), QStringLiteral("_")};
    case 0xBE: return {QStringLiteral("."), QStringLiteral(">")};
    case 0xBF: return {QStringLiteral("/"), QStringLiteral("?")};
    case 0xC0: return {QStringLiteral("`"), QStringLiteral("~")};
    case 0xDB: return {QStringLiteral("["), QStringLiteral("{")};
    case 0xDC: return {QStringLiteral("\\"), QStringLiteral("|")};
    case 0xDD: return {QStringLiteral("]"), QStringLiteral("}")};
    case 0xDE: return {QStringLiteral("'"), QStringLiteral("\"")};
    case 0xFA: return {QStringLiteral("Fn"), {}};  // the keyboard's own Fn key
    // Both texts stay empty, which callers treat as no legend.
    default: return {};
    }
}

}  // namespace pexon::skinpack
