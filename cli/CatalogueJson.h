// The catalogue (gVar and hwParam) as JSON, one builder per section. Keys are the catalogue's
// key names and the record's field names; points are [x, y], rectangles [l, t, r, b] and
// colours numbers (0x00BBGGRR).
#pragma once

#include <nlohmann/json.hpp>

#include "catalogue/GlobalVars.h"

namespace pexon::cli {

using Json = nlohmann::ordered_json;

Json KeyEntryJson(const KeyEntry& e);
Json OptionsJson(const CatalogueVars& v);  // the OPT values, as members of the top level
Json MouseJson(const MouseVars& ms);
Json SensorDpiTablesJson(const CatalogueVars& v);
Json SensorsJson(const CatalogueVars& v);
Json KeyboardJson(const KeyboardVars& kb);
Json PadJson(const PadVars& pad);
Json HwParamJson(const HwParam& p);

// Everything: the program folders, the options, "MS", "sensorDpiTables", "sensors",
// "pSensorCfg" (slot of the current sensor or null), "nCurSensorId", "KB", "PAD", "hwParam".
Json CatalogueJson(const GlobalVars& v, const HwParam& p);

}  // namespace pexon::cli
