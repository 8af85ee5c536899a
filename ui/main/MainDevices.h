// CMainDevices: the device side the main window owns: one model (with its driver) and one apply
// worker per configured family, whether each device is connected, and the HID library's
// arrival and removal callback, which reaches the window as posted messages. Plain C++; the
// window thread calls everything here.
//
// Order at the end: the workers stop before the models go (a running apply holds its model),
// and the callback is unregistered before the window it posts to goes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/GlobalVars.h"
#include "device/ApplyWorker.h"
#include "device/DeviceEvents.h"
#include "device/HidDev.h"
#include "platform/WindowMessages.h"

namespace pexon {

// Posted to the window by the HID library's callback: wParam the event (DBT_DEVICEARRIVAL or
// DBT_DEVICEREMOVECOMPLETE), lParam the DeviceFamily, matched on the library's thread.
// Devices of no configured family are not posted.
inline constexpr std::uint32_t kDeviceChangeMessage = WM_DEVICECHANGE;

// The families in the program's order (the device list's, and CMainDevices::Slot's).
inline constexpr DeviceFamily kDeviceFamilies[] = {DeviceFamily::Mouse, DeviceFamily::Keyboard, DeviceFamily::Pad};

class CMainDevices {
public:
    CMainDevices() = default;
    ~CMainDevices();
    CMainDevices(const CMainDevices&) = delete;
    CMainDevices& operator=(const CMainDevices&) = delete;

    // Makes the models of the families the catalogue configures; their drivers send the
    // mouse's notifications to `window`. Returns the text that ends the program when a family
    // is configured with a firmware value the program has no model for ("No Mouse Assigned",
    // "No Keyboard Assigned", "No Mouse Pad Assigned"), else an empty text.
    std::u16string Create(const CatalogueVars& vars, HWND window);

    CHidDev* Model(DeviceFamily family) const;
    ApplyJob* Job(DeviceFamily family) const;
    DeviceDrivers Drivers() const;
    bool IsConfigured(DeviceFamily family) const { return Model(family) != nullptr; }
    // The device is open (found, and not removed since).
    bool IsConnected(DeviceFamily family) const;
    bool AnyConnected() const;
    // A worker is writing to its device.
    bool AnyBusy() const;

    // FindDev on every model: 1 mouse, 2 keyboard, 4 pad for the found ones.
    unsigned FindAll();

    void StartWorkers();
    // Lets running applies finish and joins the workers; safe to call twice.
    void StopWorkers();

    // Registers the HID library's arrival and removal callback for `window`; false when the
    // library cannot watch (no hot-plug then: devices are found at start only).
    bool WatchDevices(HWND window);
    void StopWatching();

    // 0 mouse, 1 keyboard, 2 pad (3 for none): the family's place in per-family tables.
    static std::size_t Slot(DeviceFamily family);

private:
    struct Family {
        std::unique_ptr<CHidDev> model;
        std::unique_ptr<ApplyJob> job;
    };
    static void OnHidCallback(int32_t event, const char16_t* deviceName, void* context);

    std::array<Family, 3> m_families;
    HWND m_watchWindow = kNoWindow;
    int32_t m_registration = 0;
    bool m_bWorkersStarted = false;
};

}  // namespace pexon
