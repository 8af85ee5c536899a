/*
 * Implements keyboard key assignment. The profile overload checks the catalogue keyboard and key
 * count, then hands the catalogue default entry and the macro limit to the table overload, which
 * alone writes the key. The macro limit comes from hwParam, capped by how many buffers fit the
 * macro area. A new macro is checked against the distinct macros the keys already run.
 * ResetKeyFunction goes through the same path, so restoring a default obeys the same macro rule
 * and refusals.
 */
#include "profiles/edits/KeyEdits.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "catalogue/GlobalVars.h"
#include "platform/Text.h"
#include "profiles/edits/EditSupport.h"

namespace pexon {
namespace {

// A key stroke's function code with the values that all mean "a key stroke" made one.
FunctionCode Comparable(FunctionCode f) {
    // Values 0, 0xA0 and 0xA1 of a key-stroke code collapse to value 0, so an entry and a default
    // written with different ones compare equal.
    if (KindOf(f) == kKindKey && (ValueOf(f) == 0 || ValueOf(f) == 0xA0 || ValueOf(f) == 0xA1)) {
        return MakeFunid(kKindKey, 0);
    }
    return f;
}

// Clamped so indexing gVar.kb.keys never passes kProKbKeys, even when the catalogue names more
// keys or a negative count.
int CatalogueKeyCount() { return std::clamp(gVar.kb.nKeyCount, 0, int(kProKbKeys)); }

}  // namespace

int KbMacroBufferLimit(int macroSlots, std::size_t macroBufferSize) {
    // Buffer numbers beyond the macro area would be written past it.
    const int roomFor = macroBufferSize >= 8 ? int(kKbMacroAreaBytes / macroBufferSize) : 0;
    // Example: 20 slots of 256-byte buffers give roomFor 4096/256 = 16, so the limit is 16; a
    // buffer size under 8 gives 0, which refuses every new macro.
    return std::max(0, std::min(macroSlots, roomFor));
}

int KeyboardMacroLimit() {
    // A negative buffer size from hwParam becomes 0, which KbMacroBufferLimit turns into a limit
    // of 0.
    return KbMacroBufferLimit(hwParam.nMacroSlots, std::size_t(std::max(hwParam.nMacroBufferSize, 0)));
}

std::size_t DistinctKeyMacros(const ProfileKeyboard& kb, const MacroList& macros) {
    std::set<std::uint32_t> ids;
    for (std::size_t k = 0; k < kProKbKeys; ++k) {
        const KeyEntry& key = kb.keys[k];
        // A key naming a macro id the list no longer holds is not counted, so a removed macro
        // frees its room; the set counts a macro run by several keys once.
        if (KindOf(key.funid) == kKindMacro && macros.FindById(key.dwMacroId)) ids.insert(key.dwMacroId);
    }
    return ids.size();
}

bool DiffersFromDefault(const KeyEntry& entry, const KeyEntry& defaultEntry) {
    return Comparable(entry.funid) != Comparable(defaultEntry.funid) || entry.bModifier != defaultEntry.bModifier ||
           entry.key1 != defaultEntry.key1 || entry.key2 != defaultEntry.key2;
}

EditResult AssignKeyFunction(ProfileKeyboard& kb, int nKey, const KeyEntry& choice, const KeyEntry& defaultEntry,
                             const MacroList& macros, int nMacroLimit) {
    if (nKey < 0 || std::size_t(nKey) >= kProKbKeys) {
        return EditResult::Refused(FormatU16("invalid key #%d: the keyboard has keys #1 to #%zu", nKey + 1, kProKbKeys));
    }
    KeyEntry& stored = kb.keys[nKey];
    if (KindOf(choice.funid) == kKindMacro) {
        bool bRunAlready = false;
        // A macro some key already runs takes no new room, so assigning it to another key is
        // allowed even at the limit; the loop stops at the first match.
        for (std::size_t k = 0; k < kProKbKeys && !bRunAlready; ++k) {
            bRunAlready = KindOf(kb.keys[k].funid) == kKindMacro && kb.keys[k].dwMacroId == choice.dwMacroId &&
                          macros.FindById(choice.dwMacroId);
        }
        // A negative limit counts as 0, so every new macro is then refused.
        if (!bRunAlready && DistinctKeyMacros(kb, macros) >= std::size_t(std::max(nMacroLimit, 0))) {
            return EditResult::Refused(edits::LanguageText(
                "tc_msg26", u"The keyboard has no room for another macro. Remove a macro from a key first."));
        }
    }
    // A key stroke with the same modifiers and first key as the stored one is taken as no edit:
    // second key, function value and parameter are not compared and nothing is written.
    if (KindOf(choice.funid) == kKindKey && KindOf(stored.funid) == kKindKey && stored.bModifier == choice.bModifier &&
        stored.key1 == choice.key1) {
        return EditResult::Stored(ProfileBlock::Keyboard, APPLY_KEYS, false);
    }
    const KeyEntry before = stored;
    // Starting from the default entry means every field the choice does not set comes from the
    // key's catalogue entry, not from what the key held before.
    stored = defaultEntry;
    stored.funid = choice.funid;
    stored.dwMacroId = choice.dwMacroId;
    stored.bModifier = choice.bModifier;
    stored.key1 = choice.key1;
    stored.key2 = choice.key2;
    stored.bModifierVk = choice.bModifierVk;
    stored.dwParam = choice.dwParam;
    // The byte comparison covers the whole entry, so a change only in fields taken from the
    // default also reports bChanged.
    return EditResult::Stored(ProfileBlock::Keyboard, APPLY_KEYS, std::memcmp(&before, &stored, sizeof before) != 0);
}

EditResult AssignKeyFunction(Profile& profile, int nKey, const KeyEntry& choice, const MacroList& macros) {
    if (gVar.KbFw == 0) return EditResult::Refused(u"the catalogue configures no keyboard");
    const int count = CatalogueKeyCount();
    // Checked against the catalogue's count, which can be smaller than kProKbKeys, before
    // gVar.kb.keys[nKey] is read.
    if (nKey < 0 || nKey >= count) {
        return EditResult::Refused(FormatU16("invalid key #%d: the keyboard has keys #1 to #%d", nKey + 1, count));
    }
    return AssignKeyFunction(profile.kb, nKey, choice, gVar.kb.keys[nKey], macros, KeyboardMacroLimit());
}

EditResult ResetKeyFunction(Profile& profile, int nKey, const MacroList& macros) {
    const bool bKey = nKey >= 0 && nKey < CatalogueKeyCount();
    // Out of range, the default is not read: AssignKeyFunction refuses the key.
    return AssignKeyFunction(profile, nKey, bKey ? gVar.kb.keys[nKey] : KeyEntry{}, macros);
}

}  // namespace pexon
