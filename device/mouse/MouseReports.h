// The mouse's feature reports and what each firmware variant puts in them. The catalogue
// option MsFw picks the variant; everything that differs between variants is in MouseVariant.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "catalogue/MouseMatrix.h"

namespace pexon {

// The report ids live with the transport (device/Drv8832.h).
constexpr size_t kMouseGeneralBytes = 58;
constexpr size_t kMouseModeBytes = 8;
// The key matrix's shape (sizes, slots, the identity copy) is in catalogue/MouseMatrix.h.

// General-data byte positions.
constexpr size_t kGdRate = 0;          // 7..4 rate of key mode 1
constexpr size_t kGdLevel = 1;         // 7..4 current level, 3..0 enabled levels
constexpr size_t kGdSensor = 2;        // 7..4 sensor number, 3..0 X/Y separate
constexpr size_t kGdDpiFirst = 4;
constexpr size_t kGdDpiLast = 19;
constexpr size_t kGdEffect = 20;
constexpr size_t kGdColourFlag = 21;
constexpr size_t kGdColours = 22;
constexpr size_t kGdDpiColours = 43;
constexpr size_t kGdStd2Extra = 49;
constexpr size_t kGdStdZero = 50;
constexpr size_t kGdAjExtra = 51;
constexpr size_t kGdDisabledMask = 52;
constexpr size_t kGdIdentity = 52;

using GeneralData = std::array<uint8_t, kMouseGeneralBytes>;
using ModeData = std::array<uint8_t, kMouseModeBytes>;

enum class DpiForm { A, B, C };

struct MouseVariant {
    const char* name;        // the apply procedure, as the log names it
    bool std;                // the STD procedures (one key mode, no mode data)
    DpiForm dpiForm;
    int dpiLevels;           // levels sent in bytes 4..19
    int colourBits;          // effect colours walked in the enable mask
    int dpiColourLevels;     // level colour codes from byte 43 (0: none)
    bool writesModeData;
    int keyModes;            // key modes in the matrix
    size_t matrixBytes;
};

// The variant of firmware `msFw`; nullopt for a firmware the program cannot apply to.
std::optional<MouseVariant> MouseVariantOf(int msFw);

// Polling rates are kept as the decimal digits of the rate read as hexadecimal.
uint8_t RateCodeOf(uint32_t storedRate);  // 0 for any other value

}  // namespace pexon
