// The mouse's sensors: the built-in DPI step tables, the sensor sections of the catalogue and
// the current-sensor selection.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "catalogue/GlobalVars.h"

namespace pexon {

// Clears the 12 DPI table slots and fills slots 1..10 with the built-in sensors.
void BuildSensorDpiTables();

// The sensor identifier of the sensor number a mouse reports; 0 for an unknown number.
uint32_t GetSenosr(int nSensor);

// Makes the sensor section of `sensorId` current; without one, pSensorCfg becomes null and a
// box says so.
void set_cur_sensor(uint32_t sensorId);

SensorCfg* FindSensorCfg(uint32_t sensorId);
SensorDpiTable* FindDpiTable(uint32_t sensorId);

// The device code of the step with this DPI value; 0 when the sensor or the value is unknown.
uint8_t StepCodeOf(uint32_t sensorId, uint32_t dpi);
// The DPI value of step n (0-based); 0 past the sensor's steps.
uint32_t DpiOfStep(uint32_t sensorId, int n);

// The steps (0-based) the DPI-lock menu offers on this sensor, in the catalogue's order: at
// most 15, each within the sensor's steps (a step number past them means its last step).
// Empty when the sensor has no steps. Whether the menu is offered at all is SnipMenu[0].
std::vector<int> DpiLockMenuSteps(uint32_t sensorId);

// The sensor's ten built-in default DPI levels (zeros after the listed ones), if it has any.
std::optional<std::array<int32_t, kDpiLevels>> BuiltInDefaultLevels(uint32_t sensorId);

// The built-in colour of DPI level i (0..9).
ColorRef BuiltInLevelColour(int level);

// Lays out the button page's rows into the current mouse key tables, copied from the current
// sensor section, and warns about buttons whose matrix index differs between key modes. Run
// at start-up and again whenever the button page is rebuilt after a sensor change.
void LayoutMouseButtons();

}  // namespace pexon
