/*
 * Answers FunctionNameSources from the running program's text table, the current sensor's DPI
 * steps and the MacroList held by reference.
 */
#include "macro/ProgramNameSources.h"

#include <climits>

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "macro/MacroList.h"

namespace pexon {

std::u16string CProgramNameSources::Text(std::string_view key) const { return pexon::Text(key); }

uint32_t CProgramNameSources::DpiOfCurrentStep(uint32_t step0) const {
    // A step above INT_MAX cannot be passed as an int, so it gives 0, the same as having no
    // sensor.
    if (gVar.pSensorCfg == nullptr || step0 > uint32_t(INT_MAX)) return 0;
    return DpiOfStep(gVar.pSensorCfg->sensorId, int(step0));
}

std::optional<std::u16string> CProgramNameSources::MacroName(uint32_t dwMacroId) const {
    const MacroRecord* record = m_macros.FindById(dwMacroId);
    // An unknown id gives nullopt rather than an empty name.
    if (record == nullptr) return std::nullopt;
    return pexon::MacroName(*record);
}

}  // namespace pexon
