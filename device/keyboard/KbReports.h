// The keyboard's reports: report 5 carries short messages on the command collection, report 6
// the configuration commands (a 7-byte header, then data) and the answer to a profile request.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "profiles/edits/KeyboardMacroArea.h"

namespace pexon {

constexpr uint8_t kKbCmdReportId = 5;
constexpr uint8_t kKbDataReportId = 6;
constexpr size_t kKbAccessPayload = 5;    // 1 and the keyboard's four-byte access code
constexpr size_t kKbRequestPayload = 6;   // 0x83 and five zero bytes
constexpr size_t kKbDataPayload = 1031;   // every report-6 command and answer
constexpr size_t kKbHeaderBytes = 7;

// Report-5 messages and report-6 commands.
constexpr uint8_t kKbAccess = 1;
constexpr uint8_t kKbGetProfile = 0x83;
constexpr uint8_t kKbSetProfile = 3;
constexpr uint8_t kKbSetKeyMatrix = 4;
constexpr uint8_t kKbSetMacroData = 5;
constexpr uint8_t kKbSetLedMatrix = 9;
constexpr uint8_t kKbMatrixPage = 0xC8;
constexpr uint8_t kKbFirstMacroPage = 0xCC;
constexpr uint8_t kKbDataMark = 0x40;  // header byte 3 of the key, macro and LED commands
constexpr uint8_t kKbDefaultGaoshouAddr = 172;

// The keyboard accepts no configuration traffic until it has seen this code since it was
// plugged in.
constexpr std::array<uint8_t, 4> kKbAccessCode{0x56, 0x58, 0x4B, 0x42};

// The on-board configuration: a global block and two on-board profiles.
constexpr size_t kOnboardCfgBytes = 136;
constexpr size_t kOnboardGlobalBytes = 8;
constexpr size_t kOnboardProfileBytes = 64;
constexpr size_t kOnboardPro1 = 8;
constexpr size_t kOnboardPro2 = 72;
using OnboardCfg = std::array<uint8_t, kOnboardCfgBytes>;
static_assert(kOnboardPro2 + kOnboardProfileBytes == kOnboardCfgBytes);

// The key matrix: 256 words, sent most significant byte first.
constexpr size_t kKbMatrixWords = 256;
constexpr size_t kKbMatrixBytes = kKbMatrixWords * 4;
constexpr size_t kKbMatrixKeys = 132;
constexpr size_t kKbFnSlots = 48;
constexpr size_t kKbFnSingleFirst = 132;
constexpr size_t kKbFnComboFirst = 180;
static_assert(kKbFnComboFirst + kKbFnSlots == 228);
using KbKeyMatrix = std::array<uint32_t, kKbMatrixWords>;

// Macro buffers travel in up to four pages of 1024 bytes; nothing lies beyond them.
constexpr size_t kKbMacroPageBytes = 1024;
constexpr size_t kKbMacroPages = 4;
static_assert(kKbMacroPageBytes * kKbMacroPages == kKbMacroAreaBytes);

// Game-group colours: three planes of 132 LEDs per colour set, two sets per command.
constexpr size_t kKbLeds = 132;
constexpr size_t kKbColourSetBytes = 3 * kKbLeds;
constexpr size_t kKbLedMatrixBytes = 2 * kKbColourSetBytes;
using KbLedPage = std::array<uint8_t, kKbLedMatrixBytes>;

// The report-6 payload of one command: command byte, page, data mark, zeros up to the data.
std::vector<uint8_t> BuildKbCommand(uint8_t command, uint8_t page, uint8_t mark, std::span<const uint8_t> data);

// The key matrix as the keyboard takes it: every word most significant byte first.
std::array<uint8_t, kKbMatrixBytes> KeyMatrixBytes(const KbKeyMatrix& matrix);

}  // namespace pexon
