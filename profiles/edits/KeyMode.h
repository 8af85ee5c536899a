// The mouse's key mode in a profile: the one rule every page and pexonctl use for which key
// mode a profile's buttons and report rate are edited in.
#pragma once

#include "catalogue/GlobalVars.h"
#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

// The key modes the mouse of `sensor` has: 1..3 (1 without a sensor).
int KeyModeCount(const SensorCfg* sensor);

// The key mode (0-based) the profile is edited in: its stored one, or the last mode the mouse
// has when a damaged or foreign profile names one past it. Never writes the profile.
int EffectiveKeyMode(const ProfileMouse& ms, const SensorCfg* sensor);

// Makes `nMode` (0-based) the profile's key mode. Refused for a mode the mouse does not have.
// Nothing to apply: the mouse is told of a key mode directly (the driver's SetMode), or is in
// it already when it reported it.
EditResult SetKeyMode(Profile& profile, int nMode, const SensorCfg* sensor);

}  // namespace pexon
