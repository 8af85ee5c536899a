/*
 * Builds display names for key combinations by joining modifier names and key names with " + ",
 * and picks the single virtual-key code a kind-2 entry stands for. ComboName and ComboNameShort
 * differ only in their modifier table. Both collect the modifier text first and then hand it to
 * WithKeys, which appends key1 and key2 through KeyName.
 */
#include "keys/KeyCombo.h"

#include <string_view>
#include <utility>

#include "keys/KeyName.h"

namespace pexon {
namespace {

void AppendPart(std::u16string& text, std::u16string_view part) {
    // The separator goes only between parts, so the first part never starts with " + ".
    if (!text.empty()) {
        text += u" + ";
    }
    text += part;
}

std::u16string WithKeys(std::u16string text, uint8_t key1, uint8_t key2, const KeyTexts& texts) {
    for (const uint8_t key : {key1, key2}) {
        // A key byte of 0 means unset and adds nothing, so a combination of modifiers alone ends
        // with its last modifier.
        if (key != 0) {
            AppendPart(text, KeyName(key, texts));
        }
    }
    return text;
}

}  // namespace

std::u16string ComboName(uint8_t bModifier, uint8_t key1, uint8_t key2, const KeyTexts& texts) {
    constexpr std::pair<uint8_t, std::u16string_view> kModifiers[] = {
        {kModLCtrl, u"L-Ctrl"}, {kModLAlt, u"L-Alt"}, {kModLShift, u"L-Shift"}, {kModLWin, u"L-Win"},
        {kModRCtrl, u"R-Ctrl"}, {kModRAlt, u"R-Alt"}, {kModRShift, u"R-Shift"}, {kModRWin, u"R-Win"},
    };
    std::u16string text;
    // Names follow the table order, not bit order: bModifier 0x21 (L-Ctrl and R-Shift) with key1
    // 65 gives "L-Ctrl + R-Shift + A".
    for (const auto& [bit, name] : kModifiers) {
        if ((bModifier & bit) != 0) {
            AppendPart(text, name);
        }
    }
    return WithKeys(std::move(text), key1, key2, texts);
}

std::u16string ComboNameShort(uint8_t bModifier, uint8_t key1, uint8_t key2, const KeyTexts& texts) {
    constexpr std::pair<uint8_t, std::u16string_view> kModifiers[] = {
        {kModLCtrl | kModRCtrl, u"Ctrl"},
        {kModLAlt | kModRAlt, u"Alt"},
        {kModLShift | kModRShift, u"Shift"},
        {kModLWin | kModRWin, u"Win"},
    };
    std::u16string text;
    for (const auto& [bits, name] : kModifiers) {
        // Each mask covers both sides, so bModifier 0x11 (left and right Ctrl) still yields a
        // single "Ctrl".
        if ((bModifier & bits) != 0) {
            AppendPart(text, name);
        }
    }
    return WithKeys(std::move(text), key1, key2, texts);
}

uint8_t KeyOfEntry(const KeyEntry& entry) {
    if (KindOf(entry.funid) != kKindKey) {
        return 0;
    }
    // With no modifier key1 is returned as it is, so an empty combination gives 0.
    if (entry.bModifier == 0) {
        return entry.key1;
    }
    // The table order decides which modifier wins when several are set, and key1 is ignored:
    // bModifier 0x22 (both Shifts) gives 160.
    constexpr std::pair<uint8_t, uint8_t> kModifierKeys[] = {
        {kModLCtrl, 162}, {kModRCtrl, 163}, {kModLShift, 160}, {kModRShift, 161},
        {kModLAlt, 164},  {kModRAlt, 165},  {kModLWin, 91},    {kModRWin, 92},
    };
    for (const auto& [bit, vk] : kModifierKeys) {
        if ((entry.bModifier & bit) != 0) {
            return vk;
        }
    }
    return 0;
}

}  // namespace pexon
