// The general-data report (4): DPI levels, lighting and the device identity. The encoders
// change only the bytes they own and leave the rest of the report as the mouse sent it.
#pragma once

#include <cstdint>

#include "catalogue/GlobalVars.h"
#include "device/mouse/MouseReports.h"
#include "profiles/Profile.h"

namespace pexon {

// What the DPI encoding needs from the catalogue: the current sensor section (may be null)
// and the sensor whose step table gives the device codes.
struct DpiContext {
    const SensorCfg* sensor = nullptr;
    uint32_t sensorId = 0;
    bool resetPending = false;
};

// Rate, level count, X/Y flag, bytes 4..19 and, for form C, the disabled-level mask.
void EncodeDpi(GeneralData& data, const ProfileMouse& ms, const MouseVariant& variant, const DpiContext& context);

// Effect, parameter, colour flag, effect colours, level colour codes and the variant's extra
// bytes. A lighting mode index past the profile's modes leaves the lighting bytes as read
// and returns false.
bool EncodeLighting(GeneralData& data, const ProfileMouse& ms, const MouseVariant& variant);

// The mouse's code of a DPI level colour; 0 (and a log line) for a colour it cannot show.
uint8_t DpiColourCode(ColorRef colour);

// The sensor number the mouse reports in byte 2, as a sensor identifier (0 when unknown).
uint32_t SensorOfGeneralData(const GeneralData& data);

// Compares the identity bytes with the catalogue's PSD (firmware 9 reports five of them from
// byte 53). True when they match or when PSD is unset (its first four bytes all zero).
bool IdentityMatches(const GeneralData& data, const uint8_t (&psd)[kMousePsdBytes], int msFw);

}  // namespace pexon
