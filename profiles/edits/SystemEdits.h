// The desktop's mouse settings a profile carries (ms.sysParams), within the values the system
// page offers: pointer speeds 1, 2, 4 ... 20, precision on or off, 1 to 10 wheel lines or one
// screen per notch, double-click times from 200 to 830 ms in steps of 70.
#pragma once

#include <array>
#include <cstdint>

#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

inline constexpr std::array<int32_t, 11> kPointerSpeedSteps{1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
inline constexpr std::array<int32_t, 10> kDoubleClickSteps{200, 270, 340, 410, 480, 550, 620, 690, 760, 830};
inline constexpr int32_t kMaxWheelLines = 10;
inline constexpr int32_t kWheelOneScreen = -1;

EditResult SetPointerSpeed(Profile& profile, int32_t speed);
EditResult SetPointerPrecision(Profile& profile, bool bOn);
// 1..kMaxWheelLines lines per notch, or kWheelOneScreen.
EditResult SetWheelLines(Profile& profile, int32_t lines);
EditResult SetDoubleClickTime(Profile& profile, int32_t milliseconds);

}  // namespace pexon
