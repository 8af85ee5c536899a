/*
 * Builds and writes the mouse pad's lighting report. FillPadGeneral turns the current lighting
 * mode of a pad block into the effect, level and colour bytes of the general report. LoadDefaults
 * builds default lighting modes and can override one from the catalogue's LedParam. The apply
 * reads the report, checks the pad identity, refills the report and writes it back, posting
 * progress.
 */
#include "device/DevPad.h"

#include <bit>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {

namespace {

constexpr size_t kEffectByte = 2;
constexpr size_t kLevelByte = 3;
constexpr size_t kColourInfoByte = 4;
constexpr size_t kColoursByte = 5;
constexpr int kPadColours = 7;
constexpr uint32_t kLastPadMode = kProPadLedModes - 1;  // sent as effect 0
constexpr uint32_t kRotatingColourMode = 6;

// Brightness maps to the high nibble of the level byte: 0x20, 0x50 and 0x70 give 1 to 3, and any
// other value gives 4. For example, the default 0x100 with speed 2 gives 0x42.
uint8_t LevelCode(uint32_t level) {
    switch (level) {
        case 0x20: return 1;
        case 0x50: return 2;
        case 0x70: return 3;
        default: return 4;
    }
}

}  // namespace

bool FillPadGeneral(const ProfilePad& pad, std::array<uint8_t, kPadGeneralLength>& report) {
    if (pad.curLedMode >= kProPadLedModes) return false;
    const LedMode& mode = pad.ledModes[pad.curLedMode];
    // Bytes 0 and 1 are kept, so the identity read from the pad goes back unchanged.
    std::fill(report.begin() + kEffectByte, report.end(), uint8_t{0});

    // Example: mode 0 is sent as effect 1, and the last mode as effect 0.
    const uint8_t effect = pad.curLedMode == kLastPadMode ? 0 : static_cast<uint8_t>(pad.curLedMode + 1);
    report[kEffectByte] = effect;
    report[kLevelByte] = static_cast<uint8_t>((LevelCode(mode.brightness) << 4) | (mode.speed & 0x0F));

    size_t at = kColoursByte;
    uint8_t count = 0;
    for (int n = 0; n < kPadColours; ++n) {
        // Only mask bits 0..6 are tested, so the default 0xFFFF selects all seven colours. Each
        // colour takes three bytes, low byte first: 0xFF0080 is written as 80 00 FF.
        if ((mode.colourMask & (1u << n)) == 0) continue;
        const ColorRef colour = mode.colour[n];
        report[at++] = static_cast<uint8_t>(colour & 0xFF);
        report[at++] = static_cast<uint8_t>((colour >> 8) & 0xFF);
        report[at++] = static_cast<uint8_t>((colour >> 16) & 0xFF);
        ++count;
    }
    // Effect 4 (mode 3) stores how many colours follow. Effects 1 and 3 instead flag rotation with
    // 0x80 when direction is 6. Every other effect leaves byte 4 at 0.
    if (effect == 4) {
        report[kColourInfoByte] = count;
    } else if (effect == 1 || effect == 3) {
        report[kColourInfoByte] = mode.direction == kRotatingColourMode ? 0x80 : 0;
    }
    return true;
}

void CDevPad::LoadDefaults(Profile& profile) {
    static constexpr ColorRef kColours[kPadColours] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF0080,
                                                       0x03C6FA, 0x6A03FA, 0xFFFFFF};
    profile.pad = ProfilePad{};
    for (LedMode& mode : profile.pad.ledModes) {
        mode.speed = 2;
        mode.brightness = 0x100;
        mode.direction = 5;
        mode.option = 0;
        std::copy(std::begin(kColours), std::end(kColours), mode.colour);
        mode.colourMask = 0xFFFF;
    }
    const uint32_t* param = gVar.pad.LedParam;
    // The sum is taken in 64 bits so that four 32-bit values cannot wrap to 0. param[4] is not
    // part of the sum.
    const uint64_t sum = uint64_t{param[0]} + param[1] + param[2] + param[3];
    // A mode index past the pad's modes would write outside the block: such a catalogue
    // value keeps the built-in defaults.
    if (sum != 0 && param[0] < kProPadLedModes) {
        profile.pad.curLedMode = param[0];
        LedMode& mode = profile.pad.ledModes[param[0]];
        mode.speed = param[1];
        mode.brightness = param[2];
        mode.direction = param[3];
        mode.option = param[4];
    } else if (sum != 0) {
        LogWrite("Pad LedParam mode %u out of range, defaults kept", param[0]);
    }
}

int CDevPad::ApplySetting(ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg, uint32_t flags) {
    (void)flags;
    // Any other PadFw value fails the apply without touching the pad.
    if (gVar.PadFw != kPadFamilyStd) return 0;
    return Apply_PAD_STD(snapshot.profile, progress, progressMsg);
}

int CDevPad::Apply_PAD_STD(const Profile& profile, HWND progress, uint32_t progressMsg) {
    LogWrite("Apply_PAD_STD");
    CHidDrv* drv = GetDrv();
    if (drv == nullptr || profile.profileId == 0) return 0;
    if (!IsWindow(progress)) LogWrite("hWnd=0");
    PostApplyProgress(progress, progressMsg, 20);

    std::array<uint8_t, kPadGeneralLength> report{};
    if (GetCommand(report.data(), report.size(), drv, drv->GetHandle(), kPadReportId) == 0) {
        LogWrite("Get general data error, err=0x%x", static_cast<unsigned>(drv->LastError()));
        // With GoWithNoDev set, a failed read continues with a report whose identity bytes are
        // zero.
        if (gVar.GoWithNoDev == 0) return 0;
    }
    LogWrite("General(Load): ");
    LogHex(report.data(), report.size(), 10);

    // A mismatch is posted rather than shown in a blocking box, so the worker does not wait on the
    // window thread.
    if (PadIdentityDiffers(report.data()) && gVar.GoWithNoDev == 0) {
        PostPlainBox(u"Error", FormatU16("Pad Psd unmatch: dev=%02x%02x, cfg=%02x%02x", report[0], report[1],
                                     gVar.pad.PSD[0], gVar.pad.PSD[1]));
        return 0;
    }

    if (!FillPadGeneral(profile.pad, report)) {
        LogWrite("Pad lighting mode %u out of range", profile.pad.curLedMode);
        return 0;
    }

    LogWrite("General(Save):-------------");
    LogHex(report.data(), report.size(), 10);
    Sleep(20);
    if (SendCommand(report.data(), report.size(), drv, drv->GetHandle(), kPadReportId) == 0) {
        LogWrite("Set general data error, err=0x%x", static_cast<unsigned>(drv->LastError()));
        if (gVar.GoWithNoDev == 0) return 0;
    }

    // Both percentages go out together once the write is done, and the pause lets the window show
    // 100.
    PostApplyProgress(progress, progressMsg, 80);
    PostApplyProgress(progress, progressMsg, 100);
    Sleep(500);
    return 1;
}

}  // namespace pexon
