// The mouse's DPI levels, checked against its current sensor: a value is one of the sensor's
// DPI steps, X and Y apart only on sensors that take them apart, and one level always stays
// on. Levels count from 0.
#pragma once

#include <cstdint>
#include <optional>

#include "catalogue/GlobalVars.h"
#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

// Whether the sensor takes X and Y DPI values apart.
bool SeparateXyCapable(const SensorCfg& sensor);

// Level `level` takes `x` for X and `y` for Y (no y: Y as X). Different values set X and Y
// apart.
EditResult SetDpiValue(Profile& profile, int level, int32_t x, std::optional<int32_t> y = std::nullopt);
// Uses a level or not; the last level on stays on (tc_ms13).
EditResult SetDpiLevelOn(Profile& profile, int level, bool bOn);
EditResult SetDpiColour(Profile& profile, int level, ColorRef colour);
// X and Y apart, or linked. Linking makes the Y of `levelTakingX` its X (the DPI page: the
// level being edited; -1 for none), or without one every level's Y its X (pexonctl).
EditResult SetXySeparate(Profile& profile, bool bSeparate, std::optional<int> levelTakingX = std::nullopt);

}  // namespace pexon
