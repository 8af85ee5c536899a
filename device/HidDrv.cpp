/*
 * Loads the HID access library once per process under a lock, keeps its entry points in one static
 * table, and hands every driver a pointer to that table. SendCommand and GetCommand go through
 * Exchange, which puts the report id in byte 0 ahead of the payload and retries TrySetFeature or
 * TryGetFeature with Sleep pauses between failures. Library calls on a handle hold the driver's
 * lock in shared mode, while CloseHandles cancels pending reads and then takes the lock
 * exclusively. Init must succeed first; until then, calls return 0, null or an empty string.
 */
#include "device/HidDrv.h"

#include <dlfcn.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>

#include "app/Log.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace pexon {

namespace {

// Guards only reads and swaps of the handler. Sleep copies the handler under this lock and runs it
// outside, so a long pause never blocks SetSleepHandler or other sleepers.
std::mutex gSleepLock;
SleepHandler gSleepHandler;

std::mutex gLoadLock;
HidportApi gApi;
bool gLoaded = false;

// dlsym yields null for a missing symbol, so an absent entry point leaves its field null rather
// than failing the load.
template <typename Fn>
void Resolve(void* module, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(::dlsym(module, name));
}

}  // namespace

SleepHandler SetSleepHandler(SleepHandler handler) {
    std::lock_guard lock(gSleepLock);
    return std::exchange(gSleepHandler, std::move(handler));
}

void Sleep(unsigned ms) {
    SleepHandler handler;
    {
        std::lock_guard lock(gSleepLock);
        handler = gSleepHandler;
    }
    if (handler) {
        handler(ms);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

const HidportApi* LoadHidport() {
    std::lock_guard lock(gLoadLock);
    // Only a successful load sets gLoaded, so after a failure each call tries dlopen again.
    if (gLoaded) return &gApi;
    std::filesystem::path file;
    // An empty PEXON_HIDPORT counts as unset and falls back to the program folder.
    if (const char* over = std::getenv("PEXON_HIDPORT"); over != nullptr && *over != '\0') {
        file = over;
    } else {
        file = ProgramFolderPath() / "libhidport.so";
    }
    // The library stays loaded until the process ends: handles and callbacks may outlive any
    // one driver.
    void* module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) return nullptr;
    HidportApi api;
    Resolve(module, "OpenHidDevice", api.OpenHidDevice);
    Resolve(module, "SetFeature", api.SetFeature);
    Resolve(module, "GetFeature", api.GetFeature);
    Resolve(module, "GetProductString", api.GetProductString);
    Resolve(module, "GetInputReport", api.GetInputReport);
    Resolve(module, "CloseHidDevice", api.CloseHidDevice);
    Resolve(module, "ReadInputReport", api.ReadInputReport);
    Resolve(module, "CancelInputRead", api.CancelInputRead);
    Resolve(module, "RegisterDeviceCallback", api.RegisterDeviceCallback);
    Resolve(module, "UnregisterDeviceCallback", api.UnregisterDeviceCallback);
    Resolve(module, "HidGetLastError", api.HidGetLastError);
    Resolve(module, "HidBackendName", api.HidBackendName);
    // Only these four are required. The other pointers may stay null, which is why LastError and
    // CloseHandles test them before calling.
    if (!api.OpenHidDevice || !api.SetFeature || !api.GetFeature || !api.GetProductString) {
        ::dlclose(module);
        return nullptr;
    }
    // The table is published only after the check, still under gLoadLock, so no caller sees a
    // half-filled table.
    gApi = api;
    gLoaded = true;
    return &gApi;
}

int CHidDrv::Init(HWND window) {
    (void)window;
    m_api = LoadHidport();
    if (m_api == nullptr) {
        LogWrite("load dll failed.");
        return 0;
    }
    return 1;
}

int CHidDrv::LastError() const {
    return m_api && m_api->HidGetLastError ? m_api->HidGetLastError() : 0;
}

int CHidDrv::TrySetFeature(HidHandle handle, const uint8_t* buffer, uint32_t length) {
    if (m_api == nullptr) return 0;
    std::shared_lock lock(m_handleLock);
    // Only the low byte of the library's result counts: 0x100 gives 0, and 0x101 gives 1.
    return (m_api->SetFeature(handle, buffer, length) & 0xFF) != 0 ? 1 : 0;
}

int CHidDrv::TryGetFeature(HidHandle handle, uint8_t* buffer, uint32_t length) {
    if (m_api == nullptr) return 0;
    std::shared_lock lock(m_handleLock);
    return (m_api->GetFeature(handle, buffer, length) & 0xFF) != 0 ? 1 : 0;
}

HidHandle CHidDrv::Open(const char16_t* deviceText, DeviceFilter filter, uint32_t debug, uint32_t access) {
    if (m_api == nullptr) return nullptr;
    return m_api->OpenHidDevice(0xFF00, 1, deviceText, filter, 0, 0, debug, access, 0x40000000, nullptr);
}

void CHidDrv::CloseHandles(std::initializer_list<std::atomic<HidHandle>*> handles) {
    // A pending notification read would hold the shared lock for ever; end it first.
    if (m_api && m_api->CancelInputRead) {
        for (auto* h : handles) {
            if (HidHandle value = h->load()) m_api->CancelInputRead(value);
        }
    }
    // This waits until every Try call and ProductString read in flight on any handle has released
    // its shared lock.
    std::unique_lock lock(m_handleLock);
    for (auto* h : handles) {
        // Nulling the atomic before closing means a thread that loads it afterwards gets null, not
        // a closed handle.
        HidHandle value = h->exchange(nullptr);
        if (value != nullptr && m_api && m_api->CloseHidDevice) m_api->CloseHidDevice(value);
    }
}

std::u16string CHidDrv::ProductString(HidHandle handle) {
    if (m_api == nullptr || handle == nullptr) return {};
    std::array<char16_t, 260> buffer{};
    {
        std::shared_lock lock(m_handleLock);
        m_api->GetProductString(handle, buffer.data(), static_cast<uint32_t>(buffer.size()));
    }
    // Forces a terminator even if the library filled all 260 units, so the result has at most 259.
    buffer.back() = u'\0';
    return std::u16string(buffer.data());
}

namespace {

// The buffers are per call: the window thread and a worker may exchange on one driver at
// once (an arrival while an apply runs).
// Exactly one of `in` (a send) and `out` (a read) is used.
int Exchange(const uint8_t* in, uint8_t* out, size_t length, CHidDrv* drv, HidHandle handle, uint8_t reportId) {
    const bool send = in != nullptr;
    // A length of 2047 is accepted, while 2048 fails at once with no retry and no log line.
    if ((in == nullptr && out == nullptr) || drv == nullptr || length > kMaxReportPayload) return 0;
    std::array<uint8_t, kMaxReportPayload + 1> buffer{};
    // One extra byte for the report id, so a 64-byte payload goes out as 65 bytes.
    const auto total = static_cast<uint32_t>(length + 1);
    for (int attempt = 0; attempt < kExchangeTries; ++attempt) {
        // Clears whatever an earlier failed attempt left, so each try starts from the same buffer.
        buffer.fill(0);
        buffer[0] = reportId;
        int ok = 0;
        if (send) {
            std::memcpy(buffer.data() + 1, in, length);
            ok = drv->TrySetFeature(handle, buffer.data(), total);
        } else {
            ok = drv->TryGetFeature(handle, buffer.data(), total);
            // out is written only on success, so a failed read leaves the caller's bytes as they
            // were.
            if (ok) std::memcpy(out, buffer.data() + 1, length);
        }
        if (ok) return 1;
        // This also runs after the third failure, so a full failure costs three pauses, 600 ms in
        // all.
        Sleep(kRetryPauseMs);
    }
    // Read on this thread right after the last try, so the code belongs to that attempt.
    LogWrite(send ? "SendCommand err=%d" : "GetCommand err=%d", drv->LastError());
    return 0;
}

}  // namespace

int SendCommand(const uint8_t* payload, size_t length, CHidDrv* drv, HidHandle handle, uint8_t reportId) {
    if (payload == nullptr) return 0;
    return Exchange(payload, nullptr, length, drv, handle, reportId);
}

int GetCommand(uint8_t* out, size_t length, CHidDrv* drv, HidHandle handle, uint8_t reportId) {
    if (out == nullptr) return 0;
    return Exchange(nullptr, out, length, drv, handle, reportId);
}

std::u16string DeviceText(uint16_t vid, uint16_t pid, bool upperCase) {
    // %04 pads to four hex digits: vid 0x1a and pid 0x2b give "VID_001a&PID_002b", or
    // "VID_001A&PID_002B" in upper case.
    return FormatU16(upperCase ? "VID_%04X&PID_%04X" : "VID_%04x&PID_%04x", vid, pid);
}

}  // namespace pexon
