/*
 * Opens the keyboard's data and command collections by their feature lengths and optionally checks
 * the product string. On any failure it closes both handles and returns 0, so a failed FindDev
 * leaves no handle open.
 */
#include "device/Drv816.h"

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "device/DeviceFilters.h"
#include "platform/Text.h"

namespace pexon {

// The qualified call runs this class's ClearHandle, the one a destructor reaches anyway.
CDrv816::~CDrv816() { CDrv816::ClearHandle(); }

int CDrv816::FindDev() {
    // Starts from closed handles, so a repeated FindDev, as the arrival retries make, does not
    // keep earlier handles.
    ClearHandle();
    const std::u16string text = DeviceText(gVar.kb.VID, gVar.kb.PID, true);
    LogWrite("FindDev: looking for %s", Utf16ToUtf8(text).c_str());

    // Only the data collection is opened with the Debug option.
    m_hDevice = Open(text.c_str(), &FeatureLengthFilter<kKeyboardDataFeatureLength>, static_cast<uint32_t>(gVar.Debug), 0);
    m_hCmd = Open(text.c_str(), &FeatureLengthFilter<kKeyboardCmdFeatureLength>, 0, 0);
    LogWrite("m_hDevice=0x%x, m_hCmd=0x%x", HandleLogValue(m_hDevice.load()), HandleLogValue(m_hCmd.load()));
    // Both collections are required; one opened alone is closed again.
    if (m_hDevice.load() == nullptr || m_hCmd.load() == nullptr) {
        ClearHandle();
        return 0;
    }

    // The strings are compared only when MatchStr is set and the catalogue gives a string,
    // ignoring ASCII case.
    if (gVar.MatchStr != 0 && !gVar.kb.USBString.empty()) {
        const std::string device = Utf16ToUtf8(ProductString(m_hDevice.load()));
        const std::string ours = Utf16ToUtf8(gVar.kb.USBString);
        LogWrite("Usb String=%s, Our Str=%s", device.c_str(), ours.c_str());
        if (!EqualsNoCaseAscii(device, ours)) {
            ClearHandle();
            return 0;
        }
    }
    return 1;
}

int CDrv816::Probe() {
    if (m_api == nullptr) return 0;
    const std::u16string text = DeviceText(gVar.kb.VID, gVar.kb.PID, true);
    uint32_t count = 0;
    // count receives how many collections the library saw, and is returned whether or not the open
    // succeeded; any handle is closed at once.
    HidHandle h = m_api->OpenHidDevice(0xFF00, 1, text.c_str(), &FeatureLengthFilter<kKeyboardDataFeatureLength>,
                                       0, 0, 0, 0, 0x40000000, &count);
    if (h != nullptr && m_api->CloseHidDevice) m_api->CloseHidDevice(h);
    return static_cast<int>(count);
}

void CDrv816::ClearHandle() {
    LogWrite("CDrv816::ClearHandle");
    CloseHandles({&m_hDevice, &m_hCmd});
}

}  // namespace pexon
