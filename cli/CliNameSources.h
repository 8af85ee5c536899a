// Function, key and macro names for pexonctl, as the program shows them: language texts from
// text.xml, DPI steps of the mouse's current sensor, macro names from the loaded library.
#pragma once

#include "keys/NameSources.h"

namespace pexon {
class MacroList;
}

namespace pexon::cli {

class CliNameSources final : public FunctionNameSources {
public:
    // Names macros from `macros`, which must outlive this object.
    explicit CliNameSources(const MacroList& macros) : m_macros(macros) {}
    std::u16string Text(std::string_view key) const override;
    uint32_t DpiOfCurrentStep(uint32_t step0) const override;
    std::optional<std::u16string> MacroName(uint32_t dwMacroId) const override;

private:
    const MacroList& m_macros;
};

}  // namespace pexon::cli
