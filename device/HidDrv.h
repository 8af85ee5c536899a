// The transport under every device family: the HID access library loaded at run time, the
// open collection handles of one family, and feature-report exchanges with the fixed retry
// rule (3 tries, 200 ms after each failure). One driver object per family; the family's model
// (CHidDev) owns it.
//
// Threads: FindDev and ClearHandle run on the window thread, exchanges on the apply workers
// and the mouse's service thread. Handles are atomics, and every exchange holds the driver's
// handle lock in shared mode for the length of one library call, while ClearHandle takes it
// exclusively: a handle is never closed while another thread is inside a call that uses it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <shared_mutex>
#include <string>

#include "hidport/hidport.h"
#include "platform/WindowMessages.h"

namespace pexon {

using HidHandle = HIDPORT_HANDLE;

// The longest payload one exchange carries; the buffer adds the report-id byte.
constexpr size_t kMaxReportPayload = 2047;
constexpr int kExchangeTries = 3;
constexpr unsigned kRetryPauseMs = 200;

// The device timing's pauses (retries, pauses between writes, the pause after an apply). The
// program really sleeps; tests install a handler that records the pause and returns at once.
using SleepHandler = std::function<void(unsigned ms)>;
// Installs the handler (empty: real sleeps again) and returns the previous one. Install it
// before any device thread runs.
SleepHandler SetSleepHandler(SleepHandler handler);
void Sleep(unsigned ms);

// The entry points of the HID library, resolved by CHidDrv::Init.
struct HidportApi {
    decltype(&::OpenHidDevice) OpenHidDevice = nullptr;
    decltype(&::SetFeature) SetFeature = nullptr;
    decltype(&::GetFeature) GetFeature = nullptr;
    decltype(&::GetInputReport) GetInputReport = nullptr;
    decltype(&::GetProductString) GetProductString = nullptr;
    // Linux additions; an exchange works without them, the service thread and hot-plug don't.
    decltype(&::CloseHidDevice) CloseHidDevice = nullptr;
    decltype(&::ReadInputReport) ReadInputReport = nullptr;
    decltype(&::CancelInputRead) CancelInputRead = nullptr;
    decltype(&::RegisterDeviceCallback) RegisterDeviceCallback = nullptr;
    decltype(&::UnregisterDeviceCallback) UnregisterDeviceCallback = nullptr;
    decltype(&::HidGetLastError) HidGetLastError = nullptr;
    decltype(&::HidBackendName) HidBackendName = nullptr;
};

// The library, loaded once per process from PEXON_HIDPORT, else libhidport.so in the program
// folder; null when it cannot be loaded or lacks one of the four required entry points
// (OpenHidDevice, SetFeature, GetFeature, GetProductString). A failed load is tried again on
// the next call.
const HidportApi* LoadHidport();

class CHidDrv {
public:
    CHidDrv() = default;
    CHidDrv(const CHidDrv&) = delete;
    CHidDrv& operator=(const CHidDrv&) = delete;
    virtual ~CHidDrv() = default;

    // 1 when the device is found and its required collections are open; on 0 every handle is
    // closed.
    virtual int FindDev() { return 1; }
    // Not called by the program.
    virtual int Probe() { return 0; }
    // Loads the HID library; 1 on success, else logs "load dll failed." and returns 0. The
    // window receives the driver's notifications (mouse only).
    virtual int Init(HWND window);
    // Stops what Init started; always 1.
    virtual int Uninit() { return 1; }
    // The primary handle; null while the device is not connected.
    virtual HidHandle GetHandle() { return nullptr; }
    // Closes every open handle and nulls it; waits for exchanges in flight on them.
    virtual void ClearHandle() {}
    // Writes the mouse's key mode and report rates; only the mouse has it.
    virtual int SetMode(int modeIndex, const uint32_t* rates, int resetFlag) {
        (void)modeIndex, (void)rates, (void)resetFlag;
        return 1;
    }

    // The library entry points; null before a successful Init.
    const HidportApi* Api() const { return m_api; }
    // The library's error code of this thread's last failed exchange (errno values).
    int LastError() const;

    // One try of each kind; 1 or 0. They hold the handle lock in shared mode during the call.
    int TrySetFeature(HidHandle handle, const uint8_t* buffer, uint32_t length);
    int TryGetFeature(HidHandle handle, uint8_t* buffer, uint32_t length);

protected:
    // Opens the first collection of the device that the filter accepts; null when none.
    HidHandle Open(const char16_t* deviceText, DeviceFilter filter, uint32_t debug, uint32_t access);
    // Closes one handle member under the exclusive lock; the caller holds no lock.
    void CloseHandles(std::initializer_list<std::atomic<HidHandle>*> handles);
    // The product string of an open collection (empty when the library cannot give it).
    std::u16string ProductString(HidHandle handle);

    std::shared_mutex m_handleLock;
    const HidportApi* m_api = nullptr;
};

// Sends report `reportId` with `length` payload bytes: 3 tries, Sleep(200) after each failure,
// "SendCommand err=%d" after the third. A null payload or more than 2047 bytes fails at once.
int SendCommand(const uint8_t* payload, size_t length, CHidDrv* drv, HidHandle handle, uint8_t reportId);
// Reads report `reportId` into out[0..length); out is untouched unless the read succeeds.
// Same tries and pauses; "GetCommand err=%d" after the third failure.
int GetCommand(uint8_t* out, size_t length, CHidDrv* drv, HidHandle handle, uint8_t reportId);

// "VID_%04x&PID_%04x" (mouse, pad) or "VID_%04X&PID_%04X" (keyboard).
std::u16string DeviceText(uint16_t vid, uint16_t pid, bool upperCase);

}  // namespace pexon
