// The mouse model: turns the mouse block of a profile into the mouse's reports (general data,
// mode data, key matrix with macros) for the firmware variant MsFw names, and checks the
// identity and sensor of a mouse when its driver finds one.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "device/Drv8832.h"
#include "device/HidDev.h"
#include "device/mouse/MouseReports.h"

namespace pexon {

class CDev8832 : public CHidDev {
public:
    // `msFw` is the catalogue's MsFw; the model installs its identity check and mode-data
    // filler in the driver.
    CDev8832(int msFw, std::unique_ptr<CDrv8832> driver);

    int QueryCount1() override { return 10; }
    int QueryCount2() override { return 1; }
    void LoadDefaults(Profile& profile) override;
    // Looks macros up in the list given to SetMacroList (none: every macro is "not found").
    int32_t keyinfo_to_hardware_code(const KeyEntry& key) override;
    // Needs room for hwParam.nMacroBufferSize bytes; 0 when there is less or MacProtocol is
    // not 1 or 2.
    int StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* out, size_t capacity) override;
    // Reads the sensor from the snapshot (ApplySnapshot::sensor), never gVar's current one.
    int ApplySetting(ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg, uint32_t flags) override;

    // The macros keyinfo_to_hardware_code sees outside an apply (window thread only).
    void SetMacroList(const MacroList* macros) { m_pMacroList = macros; }

    // The DPI level (0-based) the mouse was in when it was last found.
    int DeviceDpiLevel() const { return m_nDeviceDpiLevel.load(); }
    // The key mode (0-based) it was in, -1 where the mouse keeps no mode data.
    int DeviceKeyMode() const { return m_nDeviceKeyMode.load(); }

    // Rebuilds the profile's DPI levels from the catalogue section of `sensorId` (no section:
    // nothing changes): the section's levels enabled with their default DPI and colour, the
    // rest disabled.
    static void LoadDpiLevels(ProfileMouse& ms, uint32_t sensorId);

private:
    CDrv8832* Drv() const { return static_cast<CDrv8832*>(m_pDrv.get()); }
    int CheckIdentity(CDrv8832& drv);
    int Apply(const MouseVariant& variant, ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg,
              uint32_t flags);

    const MacroList* m_pMacroList = nullptr;
    std::atomic<int> m_nDeviceDpiLevel{0};
    std::atomic<int> m_nDeviceKeyMode{-1};
};

}  // namespace pexon
