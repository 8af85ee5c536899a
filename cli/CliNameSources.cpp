/*
 * Answers FunctionNameSources from the program's state: texts by key, the DPI of a step on the
 * current sensor, and macro names from the MacroList given at construction.
 */
#include "cli/CliNameSources.h"

#include <climits>

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "macro/MacroList.h"

namespace pexon::cli {

std::u16string CliNameSources::Text(std::string_view key) const { return pexon::Text(key); }

uint32_t CliNameSources::DpiOfCurrentStep(uint32_t step0) const {
    // Answers 0 when no sensor is current or the step does not fit the int that DpiOfStep takes.
    if (gVar.pSensorCfg == nullptr || step0 > uint32_t(INT_MAX)) return 0;
    return DpiOfStep(gVar.pSensorCfg->sensorId, int(step0));
}

std::optional<std::u16string> CliNameSources::MacroName(uint32_t dwMacroId) const {
    const MacroRecord* record = m_macros.FindById(dwMacroId);
    if (record == nullptr) return std::nullopt;
    return pexon::MacroName(*record);
}

}  // namespace pexon::cli
