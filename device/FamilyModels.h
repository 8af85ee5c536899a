// The device models of the families the catalogue configures: which firmware values the
// program knows for each family and the model (with its driver) that speaks to it.
#pragma once

#include <memory>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "device/DeviceEvents.h"
#include "device/HidDev.h"
#include "platform/WindowMessages.h"

namespace pexon {

struct FamilyConfig {
    DeviceFamily family = DeviceFamily::None;
    int firmware = 0;  // MsFw, KbFw or PadFw
};

// The families whose firmware option is not 0, in the program's order: mouse, keyboard, pad.
std::vector<FamilyConfig> ConfiguredFamilies(const CatalogueVars& vars);

// Whether the program has a model for this firmware value: mouse 3, 5, 7, 8 and 9, keyboard
// 20, pad 40.
bool IsKnownFirmware(DeviceFamily family, int firmware);

// The family's model and its driver; the driver has loaded the HID library and sends its
// notifications (the mouse's) to `window`. Null for a firmware value the program does not know.
std::unique_ptr<CHidDev> MakeFamilyModel(const FamilyConfig& config, HWND window);

}  // namespace pexon
