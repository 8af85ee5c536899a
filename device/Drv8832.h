// The mouse's transport: four collections (key matrix, general data, notifications, mode
// data) and the service thread that forwards the mouse's notification reports to the main
// window. What the reports contain is the mouse model's business; it plugs its identity check
// and its mode-data filler in here.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "device/HidDrv.h"

namespace pexon {

constexpr uint8_t kMouseMatrixReportId = 6;
constexpr uint8_t kMouseGeneralReportId = 4;
constexpr uint8_t kMouseModeReportId = 8;
constexpr uint8_t kMouseNotifyReportId = 7;
constexpr size_t kMouseGeneralLength = 58;
constexpr size_t kMouseModeLength = 8;
constexpr uint32_t kMouseNotifyLength = 5;  // report id included
// Feature lengths of the collections, report id included.
constexpr uint32_t kMouseMatrixFeatureLength = 1145;
constexpr uint32_t kMouseMatrixFeatureLengthFw3 = 1065;  // MsFw 3
constexpr uint32_t kMouseGeneralFeatureLength = 59;
constexpr uint32_t kMouseModeFeatureLength = 9;
constexpr unsigned kNotifyPollMs = 20;

class CDrv8832 : public CHidDrv {
public:
    // Step 7 of FindDev: reads the general data and checks identity and sensor; 0 rejects the
    // device (FindDev then closes every handle). Set by the mouse model.
    using IdentityCheck = std::function<int(CDrv8832& drv)>;
    // Fills the mode report read from the mouse (bytes 0..3, and 4..7 with the reset flag).
    using ModeFiller = std::function<void(uint8_t (&mode)[kMouseModeLength], int modeIndex,
                                          const uint32_t* rates, int resetFlag)>;

    CDrv8832() = default;
    ~CDrv8832() override;

    int FindDev() override;
    // Opens the general collection and returns how many collections the library saw.
    int Probe() override;
    // Loads the library; with the MS option Pop starts the service thread posting to `window`.
    // Returns 1 even when the library failed to load.
    int Init(HWND window) override;
    // Stops and joins the service thread; always 1.
    int Uninit() override;
    HidHandle GetHandle() override { return m_hMatrix.load(); }
    void ClearHandle() override;
    // No mode collection or no filler: 0. Else reads report 8, Sleep(20), fills, writes it.
    // The filler installed with SetModeFiller reads the catalogue's current sensor; an apply
    // passes its own filler that reads the apply snapshot's.
    int SetMode(int modeIndex, const uint32_t* rates, int resetFlag) override;
    int SetMode(int modeIndex, const uint32_t* rates, int resetFlag, const ModeFiller& filler);

    void SetIdentityCheck(IdentityCheck check) { m_identityCheck = std::move(check); }
    void SetModeFiller(ModeFiller filler) { m_modeFiller = std::move(filler); }

    HidHandle GetMatrixHandle() const { return m_hMatrix.load(); }
    HidHandle GetGeneralHandle() const { return m_hGeneral.load(); }
    HidHandle GetModeHandle() const { return m_hMode.load(); }
    HidHandle GetNotifyHandle() const { return m_hNotify.load(); }
    bool ServiceRunning() const { return m_serviceThread.joinable(); }

private:
    void ServiceThread();

    HWND m_hTarget{};
    std::atomic<int> m_stopFlag{0};
    // Wakes the service thread from its pause between polls when it is told to stop.
    std::mutex m_stopLock;
    std::condition_variable m_stopEvent;
    std::thread m_serviceThread;
    std::atomic<HidHandle> m_hMatrix{nullptr};
    std::atomic<HidHandle> m_hGeneral{nullptr};
    std::atomic<HidHandle> m_hMode{nullptr};
    std::atomic<HidHandle> m_hNotify{nullptr};
    IdentityCheck m_identityCheck;
    ModeFiller m_modeFiller;
};

}  // namespace pexon
