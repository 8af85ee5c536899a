/*
 * Holds copies of macro records in a list and finds them by dwMacroId or by device buffer number.
 * Every lookup scans from the head, so when two records share an id, the first one added wins.
 */
#include "macro/MacroList.h"

#include <memory>

#include "macro/MacroSettings.h"

namespace pexon {

bool MacroList::Add(const MacroRecord& record) {
    return m_list.AddTail(std::make_unique<MacroRecord>(record)) != nullptr;
}

bool MacroList::RemoveById(uint32_t dwMacroId) {
    auto* node = m_list.FindNode([dwMacroId](const MacroRecord& r) { return r.dwMacroId == dwMacroId; });
    if (!node) return false;
    m_list.RemoveAt(node);
    return true;
}

MacroRecord* MacroList::FindById(uint32_t dwMacroId) {
    return m_list.Find([dwMacroId](const MacroRecord& r) { return r.dwMacroId == dwMacroId; });
}

const MacroRecord* MacroList::FindById(uint32_t dwMacroId) const {
    return m_list.Find([dwMacroId](const MacroRecord& r) { return r.dwMacroId == dwMacroId; });
}

// Tries 1, 2, ... in turn and rescans the whole list for each number. With nMacroSlots 0 or
// negative the loop never runs and the result is -1.
int MacroList::NextFreeBufferId(int nMacroSlots) const {
    for (int n = 1; n <= nMacroSlots; ++n) {
        const bool taken = m_list.Find([n](const MacroRecord& r) { return r.dwBufferId == uint32_t(n); }) != nullptr;
        if (!taken) return n;
    }
    return -1;
}

int MacroList::NextFreeBufferId() const { return NextFreeBufferId(MacroSlotsSetting()); }

}  // namespace pexon
