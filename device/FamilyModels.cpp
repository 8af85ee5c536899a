/*
 * Builds the per-family device models from the catalogue's firmware options. ConfiguredFamilies
 * lists the families whose option is non-zero, and IsKnownFirmware tells which values have a
 * model. MakeFamilyModel creates the family's driver, calls Init on it with the window and hands
 * it to the model, which owns it from then on.
 */
#include "device/FamilyModels.h"

#include "device/Dev816.h"
#include "device/Dev8832.h"
#include "device/DevPad.h"
#include "device/Drv816.h"
#include "device/Drv8832.h"
#include "device/DrvPad.h"

namespace pexon {

std::vector<FamilyConfig> ConfiguredFamilies(const CatalogueVars& vars) {
    std::vector<FamilyConfig> families;
    // The order is always mouse, keyboard, pad; a family whose option is 0 is left out.
    if (vars.MsFw != 0) families.push_back({DeviceFamily::Mouse, vars.MsFw});
    if (vars.KbFw != 0) families.push_back({DeviceFamily::Keyboard, vars.KbFw});
    if (vars.PadFw != 0) families.push_back({DeviceFamily::Pad, vars.PadFw});
    return families;
}

bool IsKnownFirmware(DeviceFamily family, int firmware) {
    switch (family) {
        case DeviceFamily::Mouse:
            return firmware == 3 || firmware == 5 || firmware == 7 || firmware == 8 || firmware == 9;
        case DeviceFamily::Keyboard: return firmware == 20;
        case DeviceFamily::Pad: return firmware == 40;
        case DeviceFamily::None: break;
    }
    return false;
}

std::unique_ptr<CHidDev> MakeFamilyModel(const FamilyConfig& config, HWND window) {
    // An unknown value, such as mouse firmware 4, yields null before any driver is made.
    if (!IsKnownFirmware(config.family, config.firmware)) return nullptr;
    switch (config.family) {
        case DeviceFamily::Mouse: {
            auto driver = std::make_unique<CDrv8832>();
            // Init's result is not checked; the mouse driver returns 1 even when the library
            // failed to load, so a model is made either way.
            driver->Init(window);
            return std::make_unique<CDev8832>(config.firmware, std::move(driver));
        }
        case DeviceFamily::Keyboard: {
            auto driver = std::make_unique<CDrv816>();
            driver->Init(window);
            // The keyboard model is the only one built without the firmware value.
            return std::make_unique<CDev816>(std::move(driver));
        }
        case DeviceFamily::Pad: {
            auto driver = std::make_unique<CDrvPad>();
            driver->Init(window);
            return std::make_unique<CDevPad>(config.firmware, std::move(driver));
        }
        case DeviceFamily::None: break;
    }
    return nullptr;
}

}  // namespace pexon
