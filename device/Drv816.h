// The keyboard's transport: the data collection (report 6, 1031 bytes) and the command
// collection (report 5, 5 bytes). The keyboard has no identity report; a product string
// check is all FindDev does beyond opening.
#pragma once

#include <atomic>
#include <cstdint>

#include "device/HidDrv.h"

namespace pexon {

constexpr uint8_t kKeyboardDataReportId = 6;
constexpr uint8_t kKeyboardCmdReportId = 5;
constexpr size_t kKeyboardDataLength = 1031;
constexpr size_t kKeyboardCmdLength = 5;
// Feature lengths of the collections, report id included.
constexpr uint32_t kKeyboardDataFeatureLength = 1032;
constexpr uint32_t kKeyboardCmdFeatureLength = 6;

class CDrv816 : public CHidDrv {
public:
    CDrv816() = default;
    ~CDrv816() override;

    int FindDev() override;
    // Opens the data collection and returns how many collections the library saw.
    int Probe() override;
    HidHandle GetHandle() override { return m_hDevice.load(); }
    void ClearHandle() override;

    HidHandle GetDeviceHandle() const { return m_hDevice.load(); }
    HidHandle GetCmdHandle() const { return m_hCmd.load(); }

private:
    std::atomic<HidHandle> m_hDevice{nullptr};
    std::atomic<HidHandle> m_hCmd{nullptr};
};

}  // namespace pexon
