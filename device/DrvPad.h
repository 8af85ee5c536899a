// The mouse pad's transport: one collection with the general-data report 0x30 (26 bytes).
// FindDev also reads that report and checks the pad's identity bytes against the catalogue.
#pragma once

#include <atomic>
#include <cstdint>

#include "device/HidDrv.h"

namespace pexon {

constexpr uint8_t kPadReportId = 0x30;
constexpr size_t kPadGeneralLength = 26;
constexpr uint32_t kPadGeneralFeatureLength = 27;  // report id included

class CDrvPad : public CHidDrv {
public:
    CDrvPad() = default;
    ~CDrvPad() override;

    int FindDev() override;
    int Probe() override { return 1; }
    int Init(HWND window) override;
    HidHandle GetHandle() override { return m_hGeneral.load(); }
    void ClearHandle() override;

private:
    std::atomic<HidHandle> m_hGeneral{nullptr};
};

// True when the catalogue's two identity bytes are both set and differ from the device's:
// a zero byte in the catalogue turns the check off.
bool PadIdentityDiffers(const uint8_t* deviceBytes);

}  // namespace pexon
