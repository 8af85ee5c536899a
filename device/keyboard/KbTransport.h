// The keyboard's exchanges: each is tried 3 times with a 200 ms pause after every failed try
// and writes no log line of its own (the apply logs the failure with the error code).
#pragma once

#include <cstdint>
#include <span>

#include "device/Drv816.h"
#include "device/keyboard/KbReports.h"

namespace pexon {

// The access command on the command collection; 1 or 0.
int KbSendAccess(CDrv816& drv);
// Asks for the on-board configuration and reads the answer from the data collection. The
// answer counts only when it is marked as the profile answer; `out` changes only on success.
int GetProfile(CDrv816& drv, OnboardCfg& out);
int SetProfile(CDrv816& drv, const OnboardCfg& cfg);
int SetKeyMatrix(CDrv816& drv, std::span<const uint8_t, kKbMatrixBytes> matrix);
int SetMacroData(CDrv816& drv, std::span<const uint8_t, kKbMacroPageBytes> data, uint8_t page);
int SetLedMatrix(CDrv816& drv, std::span<const uint8_t, kKbLedMatrixBytes> data, uint8_t page);

}  // namespace pexon
