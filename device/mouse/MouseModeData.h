// The mode-data report (8) of the firmware with three key modes: the active key mode and the
// polling rate of each mode, plus the level and settings a reset to defaults restores.
#pragma once

#include <cstdint>

#include "catalogue/GlobalVars.h"
#include "device/mouse/MouseReports.h"

namespace pexon {

// Fills bytes 0..3 (and 4..7 when `reset`) of the report as read from the mouse. A key mode
// index past the third is sent as the first (the mouse refuses mode 0 or above 3).
void FillModeData(uint8_t (&mode)[kMouseModeBytes], int modeIndex, const uint32_t* rates, bool reset,
                  const SensorCfg* sensor);

}  // namespace pexon
