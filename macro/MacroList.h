// MacroList: every macro of the library while the program runs, in load order and then in
// the order they were added. Function codes name a macro by its dwMacroId, never by position.
#pragma once

#include <cstddef>
#include <cstdint>

#include "macro/MacroRecord.h"
#include "platform/MyList.h"

namespace pexon {

// The editor refuses to create a macro while this many are loaded; loading and importing
// are not held to it.
constexpr size_t kMaxMacros = 2000;

class MacroList {
public:
    MacroList() = default;
    MacroList(const MacroList&) = delete;
    MacroList& operator=(const MacroList&) = delete;

    // Appends a copy of the record; the caller keeps its own.
    bool Add(const MacroRecord& record);
    // Removes and frees the first record with this id; false when there is none.
    bool RemoveById(uint32_t dwMacroId);
    // The first record with this id, or nullptr.
    MacroRecord* FindById(uint32_t dwMacroId);
    const MacroRecord* FindById(uint32_t dwMacroId) const;
    size_t Count() const { return m_list.GetCount(); }
    void Clear() { m_list.RemoveAll(); }

    // The smallest device buffer number 1..nMacroSlots that no record holds, or -1 when all
    // are taken or there are no slots at all.
    int NextFreeBufferId(int nMacroSlots) const;
    // The same with the configured hwParam.nMacroSlots.
    int NextFreeBufferId() const;

    auto begin() { return m_list.begin(); }
    auto end() { return m_list.end(); }
    auto begin() const { return m_list.begin(); }
    auto end() const { return m_list.end(); }

private:
    CMyList<MacroRecord> m_list{true};
};

}  // namespace pexon
