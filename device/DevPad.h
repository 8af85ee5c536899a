// The mouse pad's model: its one setting group is lighting, written as the general-data
// report. The apply flags are not looked at: the pad always writes its general data.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "device/DrvPad.h"
#include "device/HidDev.h"

namespace pexon {

// The pad family's firmware value (option PadFw).
constexpr int kPadFamilyStd = 40;

// Bytes 2..25 of the general report for one lighting mode of the pad block; bytes 0 and 1
// (the identity) are left as they are. False when the block's mode index is out of range.
bool FillPadGeneral(const ProfilePad& pad, std::array<uint8_t, kPadGeneralLength>& report);

class CDevPad : public CHidDev {
public:
    CDevPad(int family, std::unique_ptr<CDrvPad> driver) : CHidDev(family, std::move(driver)) {}

    int QueryCount1() override { return 1; }
    int QueryCount2() override { return 1; }
    void LoadDefaults(Profile& profile) override;
    // Runs Apply_PAD_STD when PadFw is 40; 0 otherwise.
    int ApplySetting(ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg, uint32_t flags) override;

private:
    int Apply_PAD_STD(const Profile& profile, HWND progress, uint32_t progressMsg);
};

}  // namespace pexon
