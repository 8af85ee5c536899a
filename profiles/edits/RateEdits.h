// The mouse's report rate per key mode: one of the rates its current sensor offers. A rate
// code reads as the rate when written in hexadecimal (0x1000 is 1000 Hz).
#pragma once

#include <cstdint>

#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

// Key mode `mode` (from 0) reports at the rate of `rateCode`.
EditResult SetReportRate(Profile& profile, int mode, int32_t rateCode);

}  // namespace pexon
