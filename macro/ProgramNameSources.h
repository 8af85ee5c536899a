// The names of functions as the running program gives them: language texts from the
// program's text table, the DPI steps of the mouse's current sensor from the catalogue, and
// macro names from the macro library in memory. Everything that shows a function's name
// (button labels, the picker's title, the log line of an assignment) asks through this.
// Plain C++: no window library; pexonctl names functions through it too.
#pragma once

#include "keys/NameSources.h"

namespace pexon {

class MacroList;

class CProgramNameSources final : public FunctionNameSources {
public:
    // Names macros from `macros`, which must outlive this object.
    explicit CProgramNameSources(const MacroList& macros) : m_macros(macros) {}

    // The language text of the key; empty when text.xml lacks it.
    std::u16string Text(std::string_view key) const override;
    // From the sensor section gVar.pSensorCfg points at; 0 without one.
    uint32_t DpiOfCurrentStep(uint32_t step0) const override;
    // szName of the first macro with this id (up to its first NUL).
    std::optional<std::u16string> MacroName(uint32_t dwMacroId) const override;

private:
    const MacroList& m_macros;
};

}  // namespace pexon
