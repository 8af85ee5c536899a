// The device families the catalogue configures and their models, for the commands that talk
// to devices.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "device/DeviceEvents.h"
#include "device/HidDev.h"
#include "platform/Types.h"

namespace pexon::cli {

struct FamilyInfo {
    DeviceFamily family;
    int firmware;
    uint16_t vid;
    uint16_t pid;
};

// The families the catalogue configures, in the program's order.
std::vector<FamilyInfo> ConfiguredFamilies();

// The family's model with its driver, which has loaded the library and sends its
// notifications (mouse) to `window`; null (after saying why on standard error) for a firmware
// value the program has no model for.
std::unique_ptr<CHidDev> MakeModel(const FamilyInfo& info, HWND window);

}  // namespace pexon::cli
