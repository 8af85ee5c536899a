// The HID report descriptor each virtual device presents. The program finds the device's
// collections through these exactly as on hardware: by the lengths the descriptor parser
// computes for each top-level collection.
#pragma once

#include <cstdint>
#include <vector>

#include "hidport/sim/SimModel.h"

namespace pexon::sim {

// Report ids of the virtual devices.
inline constexpr uint8_t kMousePointerReportId = 1;
inline constexpr uint8_t kMouseGeneralReportId = 4;
inline constexpr uint8_t kMouseMatrixReportId = 6;
inline constexpr uint8_t kMouseNotifyReportId = 7;
inline constexpr uint8_t kMouseModeReportId = 8;
inline constexpr uint8_t kKeyboardKeysReportId = 1;
inline constexpr uint8_t kKeyboardConsumerReportId = 2;
inline constexpr uint8_t kKeyboardCmdReportId = 5;
inline constexpr uint8_t kKeyboardDataReportId = 6;
inline constexpr uint8_t kPadGeneralReportId = 0x30;

// Payload sizes, without the id byte.
inline constexpr uint32_t kMouseGeneralBytes = 58;
inline constexpr uint32_t kMouseNotifyBytes = 4;
inline constexpr uint32_t kMouseModeBytes = 8;
inline constexpr uint32_t kKeyboardCmdBytes = 5;
inline constexpr uint32_t kKeyboardDataBytes = 1031;
inline constexpr uint32_t kPadGeneralBytes = 26;

std::vector<uint8_t> DescriptorOf(const SimModel& model);

}  // namespace pexon::sim
