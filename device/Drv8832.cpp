/*
 * Opens the mouse's four collections and runs its notification thread. FindDev opens the matrix,
 * general, notify and mode collections by report length, but requires only the first two. It then
 * runs the product-string check and the model's identity check, and closes every handle when any
 * step rejects the device. Init starts ServiceThread when the catalogue's Pop option is set; the
 * thread polls the notify collection and posts each report's four data bytes to the window as
 * WM_DEVICE_BEHAVIOR. Uninit stops and joins that thread, and the destructor calls it before
 * closing the handles.
 */
#include "device/Drv8832.h"

#include <array>
#include <cerrno>
#include <chrono>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "device/DeviceFilters.h"
#include "platform/Text.h"
#include "platform/WindowMessageIds.h"

namespace pexon {

namespace {

// The notification collection is opened for reading and writing.
constexpr uint32_t kNotifyAccess = 0x12019F;
// A read waits at most this long, so the thread sees a stop even if a cancel went to a
// handle that was replaced meanwhile.
constexpr int32_t kNotifyReadTimeoutMs = 250;

}  // namespace

CDrv8832::~CDrv8832() {
    CDrv8832::Uninit();
    CDrv8832::ClearHandle();
}

int CDrv8832::FindDev() {
    ClearHandle();
    const std::u16string text = DeviceText(gVar.ms.VID, gVar.ms.PID, false);
    LogWrite("CDrv8832  FindDev: looking for %s", Utf16ToUtf8(text).c_str());

    const auto debug = static_cast<uint32_t>(gVar.Debug);
    // MsFw 3 mice report a shorter key matrix, so their matrix collection is found by a different
    // feature length.
    const DeviceFilter matrixFilter = gVar.MsFw == 3 ? &FeatureLengthFilter<kMouseMatrixFeatureLengthFw3>
                                                     : &FeatureLengthFilter<kMouseMatrixFeatureLength>;
    m_hMatrix = Open(text.c_str(), matrixFilter, debug, 0);
    m_hGeneral = Open(text.c_str(), &FeatureLengthFilter<kMouseGeneralFeatureLength>, 0, 0);
    // Notify and mode are optional: without them the service thread skips its reads and SetMode
    // returns 0, yet the device is still accepted.
    m_hNotify = Open(text.c_str(), &InputLengthFilter<kMouseNotifyLength>, 0, kNotifyAccess);
    m_hMode = Open(text.c_str(), &FeatureLengthFilter<kMouseModeFeatureLength>, 0, 0);
    LogWrite("m_hMatrix=0x%x, m_hGeneral=0x%x, m_hNotify=0x%x, m_hMode=0x%x", HandleLogValue(m_hMatrix.load()),
             HandleLogValue(m_hGeneral.load()), HandleLogValue(m_hNotify.load()), HandleLogValue(m_hMode.load()));
    if (m_hMatrix.load() == nullptr || m_hGeneral.load() == nullptr) {
        ClearHandle();
        return 0;
    }

    if (gVar.MatchStr != 0 && !gVar.ms.USBString.empty()) {
        const std::string device = Utf16ToUtf8(ProductString(m_hGeneral.load()));
        const std::string ours = Utf16ToUtf8(gVar.ms.USBString);
        LogWrite("Usb String=%s, Our Str=%s", device.c_str(), ours.c_str());
        if (!EqualsNoCaseAscii(device, ours)) {
            ClearHandle();
            return 0;
        }
    }

    // The identity check runs last, on open handles, and only when the model installed one.
    if (m_identityCheck && m_identityCheck(*this) == 0) {
        ClearHandle();
        return 0;
    }
    return 1;
}

int CDrv8832::Probe() {
    if (m_api == nullptr) return 0;
    const std::u16string text = DeviceText(gVar.ms.VID, gVar.ms.PID, false);
    uint32_t count = 0;
    HidHandle h = m_api->OpenHidDevice(0xFF00, 1, text.c_str(), &FeatureLengthFilter<kMouseGeneralFeatureLength>,
                                       0, 0, 0, 0, 0x40000000, &count);
    if (h != nullptr && m_api->CloseHidDevice) m_api->CloseHidDevice(h);
    return static_cast<int>(count);
}

int CDrv8832::Init(HWND window) {
    CHidDrv::Init(window);
    m_hTarget = window;
    // A second Init while the thread runs leaves it alone. The stop flag is cleared first, so a
    // thread started again after Uninit does not exit at once.
    if (gVar.ms.Pop != 0 && !m_serviceThread.joinable()) {
        m_stopFlag = 0;
        m_serviceThread = std::thread([this] { ServiceThread(); });
    }
    return 1;
}

int CDrv8832::Uninit() {
    if (!m_serviceThread.joinable()) return 1;
    {
        // Setting the flag under m_stopLock keeps the thread from testing its wait predicate
        // between the store and the notify and then sleeping through the wake-up.
        std::lock_guard lock(m_stopLock);
        m_stopFlag = 1;
    }
    m_stopEvent.notify_all();
    if (m_api && m_api->CancelInputRead) {
        // The cancel is made under m_handleLock, the lock the thread holds around ReadInputReport.
        std::shared_lock lock(m_handleLock);
        if (HidHandle h = m_hNotify.load()) m_api->CancelInputRead(h);
    }
    // Joined, never abandoned: the thread uses this object until it returns.
    m_serviceThread.join();
    return 1;
}

void CDrv8832::ClearHandle() {
    LogWrite("CDrv8832::ClearHandle");
    CloseHandles({&m_hMatrix, &m_hGeneral, &m_hNotify, &m_hMode});
}

int CDrv8832::SetMode(int modeIndex, const uint32_t* rates, int resetFlag) {
    return SetMode(modeIndex, rates, resetFlag, m_modeFiller);
}

int CDrv8832::SetMode(int modeIndex, const uint32_t* rates, int resetFlag, const ModeFiller& filler) {
    const HidHandle h = m_hMode.load();
    if (h == nullptr || !filler) return 0;
    // The mode report is read first and the filler edits it in place, so bytes the filler leaves
    // alone keep the mouse's values.
    uint8_t mode[kMouseModeLength] = {};
    if (GetCommand(mode, sizeof mode, this, h, kMouseModeReportId) == 0) return 0;
    Sleep(20);
    filler(mode, modeIndex, rates, resetFlag);
    return SendCommand(mode, sizeof mode, this, h, kMouseModeReportId);
}

void CDrv8832::ServiceThread() {
    LogWrite("ServiceThread Start");
    while (m_stopFlag.load() == 0) {
        {
            std::unique_lock lock(m_stopLock);
            // Waits kNotifyPollMs (20 ms) between reads, or less when Uninit notifies; the
            // predicate also covers a stop set before the wait began.
            m_stopEvent.wait_for(lock, std::chrono::milliseconds(kNotifyPollMs), [this] { return m_stopFlag.load() != 0; });
        }
        if (m_stopFlag.load() != 0) break;
        if (m_api == nullptr || m_api->ReadInputReport == nullptr) continue;

        // Byte 0 carries the notify report id 7; bytes 1 to 4 receive the data.
        std::array<uint8_t, kMouseNotifyLength> buffer{kMouseNotifyReportId, 0, 0, 0, 0};
        int32_t read = 0;
        int error = 0;
        {
            std::shared_lock lock(m_handleLock);
            const HidHandle h = m_hNotify.load();
            if (h == nullptr) continue;
            read = m_api->ReadInputReport(h, buffer.data(), kMouseNotifyLength, kNotifyReadTimeoutMs);
            if (read < 0) error = LastError();
        }
        // Zero bytes means the 250 ms read timed out, and the loop goes back to check the stop
        // flag.
        if (read == 0) continue;
        if (read < 0) {
            // Every failed read is skipped; only a cancelled one is logged.
            if (error == ECANCELED) LogWrite("hObject[1] is signal");
            continue;
        }
        LogWrite("Buffer= %x %x %x %x, NumberOfBytesRead=%d", buffer[1], buffer[2], buffer[3], buffer[4], read);
        if (IsWindow(m_hTarget)) {
            // buffer[1] becomes the low byte, matching OnDeviceBehavior's b0: data 02 13 00 00
            // gives wParam 0x1302.
            const uintptr_t wParam = buffer[1] | (uint32_t{buffer[2]} << 8) | (uint32_t{buffer[3]} << 16) |
                                     (uint32_t{buffer[4]} << 24);
            PostMessage(m_hTarget, WM_DEVICE_BEHAVIOR, wParam, 0);
        }
    }
    LogWrite("Thread exit!\n");
}

}  // namespace pexon
