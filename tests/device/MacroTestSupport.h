// Macros made by hand for the device tests: an id, a loop mode, the events and the loop count.
#pragma once

#include <initializer_list>

#include "macro/MacroRecord.h"

namespace pexon::test {

inline MacroRecord MakeMacro(uint32_t id, uint32_t loopMode, std::initializer_list<MacroEvent> events,
                             uint16_t loops = 1) {
    MacroRecord m = NewMacroRecord(u"m", id);
    m.dwLoopMode = loopMode;
    m.wLoopCount = loops;
    size_t i = 0;
    for (const MacroEvent& e : events) SetMacroEventAt(m, i++, e);
    return m;
}

}  // namespace pexon::test
