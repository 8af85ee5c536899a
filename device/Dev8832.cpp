/*
 * Mouse model for the firmware variant that MsFw selects. The constructor installs callbacks in
 * the driver: an identity check, run when a mouse is found, and a mode-data filler that uses
 * gVar's current sensor. CheckIdentity reads the general report, compares identity and sensor, and
 * records the mouse's current DPI level and key mode. ApplySetting picks the variant and calls
 * Apply. Apply reads the general report, checks the sensor against the snapshot's, then writes
 * general data, mode data and the key matrix as the flags ask, posting progress percentages along
 * the way.
 */
#include "device/Dev8832.h"

#include <algorithm>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Sensors.h"
#include "device/mouse/MouseGeneral.h"
#include "device/mouse/MouseKeyCode.h"
#include "device/mouse/MouseMacro.h"
#include "device/mouse/MouseMatrix.h"
#include "device/mouse/MouseModeData.h"
#include "device/mouse/MouseSystemSettings.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"
#include "profiles/ProfileDefaults.h"

namespace pexon {
namespace {

// The mouse needs a short rest before each write, and the progress window a moment to show 100.
constexpr unsigned kWritePauseMs = 20;
constexpr unsigned kFinalPauseMs = 500;

// 0 when no sensor section is current.
uint32_t CurrentSensorId() { return gVar.pSensorCfg ? gVar.pSensorCfg->sensorId : 0; }

}  // namespace

CDev8832::CDev8832(int msFw, std::unique_ptr<CDrv8832> driver) : CHidDev(msFw, std::move(driver)) {
    if (CDrv8832* drv = Drv()) {
        drv->SetIdentityCheck([this](CDrv8832& d) { return CheckIdentity(d); });
        // This filler follows gVar's current sensor. Apply passes its own filler bound to the
        // snapshot's sensor instead.
        drv->SetModeFiller([](uint8_t (&mode)[kMouseModeLength], int modeIndex, const uint32_t* rates, int reset) {
            FillModeData(mode, modeIndex, rates, reset != 0, gVar.pSensorCfg);
        });
    }
}

void CDev8832::LoadDefaults(Profile& profile) { pexon::LoadDefaults(profile, ProfileBlock::Mouse); }

void CDev8832::LoadDpiLevels(ProfileMouse& ms, uint32_t sensorId) {
    const SensorCfg* sensor = FindSensorCfg(sensorId);
    if (!sensor) return;
    // All levels are disabled first, so a section with fewer levels leaves the rest off.
    for (DpiLevel& level : ms.dpi) level.disabled = 1;
    // levelCount is clamped to 0..kProDpiLevels, so a negative or oversized catalogue count cannot
    // index past ms.dpi.
    const size_t levels = size_t(std::clamp<int32_t>(sensor->levelCount, 0, int32_t(kProDpiLevels)));
    for (size_t i = 0; i < levels; ++i) {
        ms.dpi[i] = {sensor->defaultDpi[i], sensor->defaultDpi[i], sensor->defaultColour[i], 0};
    }
    ms.sensorId = sensorId;
}

int32_t CDev8832::keyinfo_to_hardware_code(const KeyEntry& key) {
    const std::optional<uint32_t> code = MouseKeyCode(key, m_pMacroList, CurrentSensorId());
    // A key MouseKeyCode cannot map, such as a macro missing from the list, is returned as -1.
    return code ? int32_t(*code) : -1;
}

int CDev8832::StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* out, size_t capacity) {
    const int size = hwParam.nMacroBufferSize;
    // Exactly nMacroBufferSize bytes are written. For example, a size of 256 with a capacity of
    // 200 returns 0 without encoding.
    if (!out || size <= 0 || capacity < size_t(size)) return 0;
    return MouseMacroBuffer(macro, std::span<uint8_t>(out, size_t(size)), gVar.MacProtocol);
}

int CDev8832::CheckIdentity(CDrv8832& drv) {
    GeneralData general{};
    // The return value is the driver's verdict: 0 rejects the mouse, 1 accepts it.
    if (!GetCommand(general.data(), general.size(), &drv, drv.GetGeneralHandle(), kMouseGeneralReportId)) {
        LogWrite("FindDev: Get general data error, err=0x%x", drv.LastError());
        return 0;
    }
    if (!IdentityMatches(general, gVar.ms.PSD, familyType)) {
        const uint8_t* d = general.data() + kGdIdentity;
        const uint8_t* c = gVar.ms.PSD;
        const std::string text = FormatUtf8("Pd Error: %02x%02x%02x%02x%02x%02x, %02x%02x%02x%02x%02x%02x", d[0], d[1],
                                            d[2], d[3], d[4], d[5], c[0], c[1], c[2], c[3], c[4], c[5]);
        LogWrite("%s", text.c_str());
        PlainBox(u"Warning", Utf8ToUtf16(text));
        return 0;
    }

    const uint32_t sensorId = SensorOfGeneralData(general);
    LogWrite("nMsSensor=0x%x, bAutoSwitch=%x", sensorId, gVar.ms.AutoSw);
    if (sensorId == 0) {
        // The mouse still counts as found: it answers, it only names no sensor we know.
        PlainBox(u"Warning", u"     Senr error    ");
        return 1;
    }
    // With AutoSw set, the mouse's sensor becomes the current one if the catalogue has a section
    // for it. Otherwise it must equal the configured sensor.
    if (gVar.ms.AutoSw != 0) {
        if (!FindSensorCfg(sensorId)) {
            PlainInfo("Sensor %04x is not supported", sensorId);
            return 0;
        }
        set_cur_sensor(sensorId);
    } else if (sensorId != gVar.nCurSensorId) {
        const std::string text = FormatUtf8("Sensor unmatch: dev=0x%04x, cfg=0x%04x", sensorId, gVar.nCurSensorId);
        LogWrite("%s", text.c_str());
        PlainBox(u"Warning", Utf8ToUtf16(text));
        return 0;
    }

    // Where the mouse stands now, so the window marks it from the start: the active level
    // (1-based in bits 7..4; every variant keeps it there) and, where the mouse has mode
    // data, the active key mode (1-based in byte 0).
    int level = (general[kGdLevel] >> 4) - 1;
    // Example: a level byte of 0x30 gives (3) − 1 = 2. A value of 0, or one past the sensor's
    // levelCount, falls back to 0.
    if (!gVar.pSensorCfg || level < 0 || level >= gVar.pSensorCfg->levelCount) {
        LogWrite("Current Dpi value err");
        level = 0;
    }
    m_nDeviceDpiLevel = level;
    m_nDeviceKeyMode = -1;
    const std::optional<MouseVariant> variant = MouseVariantOf(familyType);
    ModeData mode{};
    if (variant && variant->writesModeData && drv.GetModeHandle() &&
        GetCommand(mode.data(), mode.size(), &drv, drv.GetModeHandle(), kMouseModeReportId)) {
        // Example: mode[0] of 1 gives key mode 0. A read failure or an out-of-range value leaves
        // −1.
        const int keyMode = int(mode[0]) - 1;
        if (keyMode >= 0 && keyMode < int(kProMsKeyModes)) m_nDeviceKeyMode = keyMode;
    }
    return 1;
}

int CDev8832::ApplySetting(ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg, uint32_t flags) {
    const std::optional<MouseVariant> variant = MouseVariantOf(familyType);
    if (!variant) {
        LogWrite("No mouse apply for MsFw %d", familyType);
        return 0;
    }
    LogWrite("%s", variant->name);
    CDrv8832* drv = Drv();
    if (snapshot.profile.profileId == 0 || !drv) return 0;
    // Without a handle the apply runs only when GoWithNoDev is set.
    if (!drv->GetHandle() && gVar.GoWithNoDev == 0) return 0;

    const int result = Apply(*variant, snapshot, progress, progressMsg, flags);
    // On −1 resetPending is kept, so the next apply still sends the reset.
    if (result < 0) return 0;  // sensor mismatch: nothing was written, nothing to clean up
    resetPending = 0;
    // Only the snapshot's macro copies have their buffer ids cleared. The model's list is
    // untouched.
    for (MacroRecord& macro : snapshot.macros) macro.dwBufferId = 0;
    return result;
}

// 1 or 0 as the apply's result; -1 when the sensor check stops it before anything was written.
int CDev8832::Apply(const MouseVariant& variant, ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg,
                    uint32_t flags) {
    CDrv8832* drv = Drv();
    // With GoWithNoDev set, every read or write failure below is logged and the apply carries on.
    const bool goOn = gVar.GoWithNoDev != 0;
    const ProfileMouse& ms = snapshot.profile.ms;
    const bool hasWindow = IsWindow(progress);
    if (!hasWindow) LogWrite("hWnd=0");
    auto post = [&](int percent) {
        if (hasWindow) PostApplyProgress(progress, progressMsg, percent);
    };
    post(20);

    GeneralData general{};
    if (!GetCommand(general.data(), general.size(), drv, drv->GetGeneralHandle(), kMouseGeneralReportId)) {
        LogWrite("Get general data error, err=0x%x", drv->LastError());
        if (!goOn) return 0;
    }
    LogHex(general.data(), general.size(), 10, "General(Load):");

    // The sensor as it was when the apply was asked for: the window thread may switch
    // gVar's current sensor meanwhile.
    const SensorCfg* sensor = snapshot.Sensor();
    const uint32_t deviceSensor = SensorOfGeneralData(general);
    const uint32_t configSensor = sensor ? sensor->sensorId : 0;
    // With GoWithNoDev set, a mismatch is ignored and the snapshot's sensor is still used for
    // encoding.
    if (deviceSensor != configSensor && !goOn) {
        PostPlainBox(u"Error", FormatU16("Sensor unmatch: dev=0x%04x, cfg=0x%04x", deviceSensor, configSensor));
        return -1;
    }

    // The Windows mouse settings are applied on the host and are not sent to the device.
    if (flags & APPLY_SYSTEM) ApplyWindowsMouseSettings(ms.sysParams, GetSystemMouseSettings());
    post(40);

    if (flags & APPLY_GENERAL) {
        // The DPI and lighting encoders edit the general report just read, so the bytes they do
        // not touch are written back as the mouse sent them.
        EncodeDpi(general, ms, variant, DpiContext{sensor, configSensor, resetPending != 0});
        post(60);
        EncodeLighting(general, ms, variant);
        LogHex(general.data() + kGdDpiFirst, kGdDpiLast - kGdDpiFirst + 1, 16, "DPI:");
        LogHex(general.data() + kGdDpiColours, 7, 7, "DPI-COLOR:");
        LogHex(general.data() + kGdEffect, kGdDpiColours - kGdEffect, 23, "LED:");
        if (variant.std) {
            LogWrite("General(Save):-------------");
            LogHex(general.data(), general.size(), 10);
        } else {
            LogHex(general.data(), general.size(), 10, "General(Save):");
        }
        Sleep(kWritePauseMs);
        if (!SendCommand(general.data(), general.size(), drv, drv->GetGeneralHandle(), kMouseGeneralReportId)) {
            LogWrite("Set general data error, err=0x%x", drv->LastError());
            if (!goOn) return 0;
        }

        if (variant.writesModeData) {
            post(40);
            if (!drv->GetModeHandle()) {
                // A mouse whose mode collection did not open is still served; it keeps its mode.
                LogWrite("SetMode skipped: no mode collection");
            } else {
                Sleep(kWritePauseMs);
                const auto filler = [sensor](uint8_t(&mode)[kMouseModeLength], int modeIndex, const uint32_t* rates,
                                             int reset) { FillModeData(mode, modeIndex, rates, reset != 0, sensor); };
                // The filler bound to the snapshot's sensor is used here, not the driver's
                // gVar-based one.
                if (!drv->SetMode(int(ms.curKeyMode), ms.rate, resetPending.load(), filler)) {
                    LogWrite("SetMode, err=0x%x", drv->LastError());
                    if (!goOn) return 0;
                }
            }
        }
    }
    post(80);

    if (flags & APPLY_KEYS) {
        MatrixContext context;
        context.buttons = gVar.ms.keyTable;
        context.sensorId = configSensor;
        context.macProtocol = gVar.MacProtocol;
        context.bufferSize = hwParam.nMacroBufferSize;
        context.macroSlots = hwParam.nMacroSlots;
        context.debug = gVar.Debug != 0;
        // The matrix is built against the general report as edited above, or as read when
        // APPLY_GENERAL is clear.
        const std::vector<uint8_t> matrix = BuildKeyMatrix(ms, snapshot.macros, variant, general, context);
        Sleep(kWritePauseMs);
        if (!SendCommand(matrix.data(), matrix.size(), drv, drv->GetMatrixHandle(), kMouseMatrixReportId)) {
            LogWrite("Set matrix error, err=0x%x", drv->LastError());
            if (!goOn) return 0;
        }
    }

    // The final pause happens only when there is a window to show 100.
    if (hasWindow) {
        post(100);
        Sleep(kFinalPauseMs);
    }
    return 1;
}

}  // namespace pexon
