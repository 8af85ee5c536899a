// The desktop's mouse settings a profile carries, written on the apply worker's thread.
#pragma once

#include "device/SystemMouseSettings.h"
#include "profiles/Profile.h"

namespace pexon {

// Double-click time, wheel lines, pointer precision, speed and trails, in that order: each is
// compared with the desktop's value and set (then broadcast) only when it differs or cannot
// be read.
void ApplyWindowsMouseSettings(const SysMouseParams& params, SystemMouseSettings& settings);

}  // namespace pexon
