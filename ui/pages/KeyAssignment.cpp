/*
 * Decides a key's new function and stores it in the profile's key table. AssignKeyFunction first
 * refuses a macro that would push DistinctKeyMacros past the limit, then leaves alone a key stroke
 * the key already holds, and otherwise rebuilds the entry from the default one. Every outcome
 * except an invalid key also reports, through DiffersFromDefault, whether the key now differs from
 * its default.
 */
#include "ui/pages/KeyAssignment.h"

#include <algorithm>
#include <set>

namespace pexon {
namespace {

// A key stroke's function code with the values that all mean "a key stroke" made one.
FunctionCode Comparable(FunctionCode f) {
    if (KindOf(f) == kKindKey && (ValueOf(f) == 0 || ValueOf(f) == 0xA0 || ValueOf(f) == 0xA1)) {
        return MakeFunid(kKindKey, 0);
    }
    return f;
}

}  // namespace

std::size_t DistinctKeyMacros(const ProfileKeyboard& kb, const MacroList& macros) {
    // A set, so that several keys running the same macro count once; ids the list does not find
    // are left out.
    std::set<std::uint32_t> ids;
    for (std::size_t k = 0; k < kProKbKeys; ++k) {
        const KeyEntry& key = kb.keys[k];
        if (KindOf(key.funid) == kKindMacro && macros.FindById(key.dwMacroId)) ids.insert(key.dwMacroId);
    }
    return ids.size();
}

bool DiffersFromDefault(const KeyEntry& entry, const KeyEntry& defaultEntry) {
    return Comparable(entry.funid) != Comparable(defaultEntry.funid) || entry.bModifier != defaultEntry.bModifier ||
           entry.key1 != defaultEntry.key1 || entry.key2 != defaultEntry.key2;
}

KeyAssignment AssignKeyFunction(ProfileKeyboard& kb, int nKey, const KeyEntry& choice, const KeyEntry& defaultEntry,
                                const MacroList& macros, int nMacroLimit) {
    // An out-of-range key gets the default result: kNoKey with bChanged false.
    if (nKey < 0 || std::size_t(nKey) >= kProKbKeys) return {};
    KeyEntry& stored = kb.keys[nKey];
    if (KindOf(choice.funid) == kKindMacro) {
        bool bRunAlready = false;
        for (std::size_t k = 0; k < kProKbKeys && !bRunAlready; ++k) {
            bRunAlready = KindOf(kb.keys[k].funid) == kKindMacro && kb.keys[k].dwMacroId == choice.dwMacroId &&
                          macros.FindById(choice.dwMacroId);
        }
        // A negative limit counts as 0, which refuses every new macro. Example: with a limit of 2
        // and keys running macros 5 and 7, choosing 7 passes and choosing 9 is refused.
        if (!bRunAlready && DistinctKeyMacros(kb, macros) >= std::size_t(std::max(nMacroLimit, 0))) {
            return {KeyAssignment::kMacroLimit, DiffersFromDefault(stored, defaultEntry)};
        }
    }
    if (KindOf(choice.funid) == kKindKey && KindOf(stored.funid) == kKindKey && stored.bModifier == choice.bModifier &&
        stored.key1 == choice.key1) {
        return {KeyAssignment::kUnchanged, DiffersFromDefault(stored, defaultEntry)};
    }
    // The entry starts from the default, so fields not copied below take the key's default values,
    // not the values stored before.
    stored = defaultEntry;
    stored.funid = choice.funid;
    stored.dwMacroId = choice.dwMacroId;
    stored.bModifier = choice.bModifier;
    stored.key1 = choice.key1;
    stored.key2 = choice.key2;
    stored.bModifierVk = choice.bModifierVk;
    stored.dwParam = choice.dwParam;
    return {KeyAssignment::kStored, DiffersFromDefault(stored, defaultEntry)};
}

}  // namespace pexon
