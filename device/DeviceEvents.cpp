/*
 * Turns the window's device messages into decisions. A WM_DEVICECHANGE event is matched to a
 * family by the VID/PID text in the device name. A removal closes that family's driver handles. An
 * arrival is found again by RetryArrival over up to kArrivalTries tries, driven by a window timer
 * or by RunArrivalTries, and all retry state lives in the DeviceChange the caller keeps between
 * calls. A mouse notification packed into wParam is decoded against the current profile and sensor
 * into the DPI level, texts and key mode that DeviceBehavior carries.
 */
#include "device/DeviceEvents.h"

#include "app/Log.h"
#include "app/TextTable.h"
#include "device/DeviceFilters.h"
#include "platform/Text.h"
#include "platform/WindowMessageIds.h"

namespace pexon {

namespace {

// Sensor ids whose DPI levels show separate X and Y values in the notice; every other sensor shows
// one value.
constexpr uint32_t kSensorTwoValuesA = 0x9800;
constexpr uint32_t kSensorTwoValuesB = 0x3360;
// Values of the mouse's PopByte1 option that choose what the notice's third text shows: the key
// mode or the report rate.
constexpr int kPopKeyMode = 1;
constexpr int kPopRate = 2;

bool ContainsNoCase(std::u16string_view haystack, std::u16string_view needle) {
    // An empty needle never matches, nor does one longer than the haystack; otherwise every start
    // offset is compared in turn.
    if (needle.empty() || needle.size() > haystack.size()) return false;
    for (size_t at = 0; at + needle.size() <= haystack.size(); ++at) {
        if (EqualsNoCase(haystack.substr(at, needle.size()), needle)) return true;
    }
    return false;
}

// Lowercase hex, four digits each: VID 0x1A2B and PID 0x00C3 give "USB#VID_1a2b&PID_00c3".
// ContainsNoCase makes uppercase device names match too.
std::u16string MatchText(uint16_t vid, uint16_t pid) { return FormatU16("USB#VID_%04x&PID_%04x", vid, pid); }

// Null for None and for a family without a configured driver; callers read null as nothing to open
// or close.
CHidDrv* DriverOf(DeviceFamily family, const DeviceDrivers& drivers) {
    switch (family) {
        case DeviceFamily::Mouse: return drivers.mouse;
        case DeviceFamily::Keyboard: return drivers.keyboard;
        case DeviceFamily::Pad: return drivers.pad;
        case DeviceFamily::None: break;
    }
    return nullptr;
}

const char* LogTag(DeviceFamily family) {
    switch (family) {
        case DeviceFamily::Mouse: return "MS";
        case DeviceFamily::Keyboard: return "KB";
        case DeviceFamily::Pad: return "PAD";
        case DeviceFamily::None: break;
    }
    return "";
}

}  // namespace

const char* FamilyName(DeviceFamily family) {
    switch (family) {
        case DeviceFamily::Mouse: return "mouse";
        case DeviceFamily::Keyboard: return "keyboard";
        case DeviceFamily::Pad: return "pad";
        case DeviceFamily::None: break;
    }
    return "none";
}

// None falls through with Pad, so every family maps to some block.
ProfileBlock BlockOf(DeviceFamily family) {
    switch (family) {
        case DeviceFamily::Mouse: return ProfileBlock::Mouse;
        case DeviceFamily::Keyboard: return ProfileBlock::Keyboard;
        case DeviceFamily::Pad:
        case DeviceFamily::None: break;
    }
    return ProfileBlock::Pad;
}

DeviceFamily FamilyOf(ProfileBlock block) {
    switch (block) {
        case ProfileBlock::Mouse: return DeviceFamily::Mouse;
        case ProfileBlock::Keyboard: return DeviceFamily::Keyboard;
        case ProfileBlock::Pad: break;
    }
    return DeviceFamily::Pad;
}

// The mouse is tested first, then the keyboard, then the pad, so if two families share a VID/PID
// pair the earlier one wins.
DeviceFamily MatchDeviceFamily(std::u16string_view deviceName) {
    if (ContainsNoCase(deviceName, MatchText(gVar.ms.VID, gVar.ms.PID))) return DeviceFamily::Mouse;
    if (ContainsNoCase(deviceName, MatchText(gVar.kb.VID, gVar.kb.PID))) return DeviceFamily::Keyboard;
    if (ContainsNoCase(deviceName, MatchText(gVar.pad.VID, gVar.pad.PID))) return DeviceFamily::Pad;
    return DeviceFamily::None;
}

DeviceChange OnDeviceChange(uintptr_t event, std::u16string_view deviceName, const DeviceDrivers& drivers) {
    return OnDeviceChange(event, MatchDeviceFamily(deviceName), drivers);
}

DeviceChange OnDeviceChange(uintptr_t event, DeviceFamily family, const DeviceDrivers& drivers) {
    DeviceChange change;
    // Any other event returns the default change with family None, so every WM_DEVICECHANGE wParam
    // may be passed here.
    if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return change;
    change.family = family;
    change.arrival = event == DBT_DEVICEARRIVAL;
    // Arrival or removal of an unmatched device only records the event kind.
    if (change.family == DeviceFamily::None) return change;

    LogWrite("Device %s %s", LogTag(change.family), change.arrival ? "IN" : "OUT");
    CHidDrv* drv = DriverOf(change.family, drivers);
    if (change.arrival) {
        // FindDev is not called here; the first try comes after a pause, through RetryArrival.
        change.retryDue = drv != nullptr;
        return change;
    }
    // The keyboard's removal asks the window to end the program even when it has no driver.
    if (drv != nullptr) drv->ClearHandle();
    change.exitProgram = change.family == DeviceFamily::Keyboard;
    return change;
}

void RetryArrival(DeviceChange& change, const DeviceDrivers& drivers) {
    if (!change.retryDue) return;
    CHidDrv* drv = DriverOf(change.family, drivers);
    // A change that is stale or already finished stops retrying instead of calling FindDev again.
    if (drv == nullptr || !change.arrival || change.found || change.tries >= kArrivalTries) {
        change.retryDue = false;
        return;
    }
    ++change.tries;
    change.found = drv->FindDev() != 0;
    // Example: tries 1 and 2 fail and leave retryDue set; the third failure reaches kArrivalTries
    // (3) and clears it, with found still false.
    change.retryDue = !change.found && change.tries < kArrivalTries;
}

void RunArrivalTries(DeviceChange& change, const DeviceDrivers& drivers) {
    while (change.retryDue) {
        // The pause comes before every try, the first included, so FindDev first runs 100 ms after
        // the event.
        Sleep(kArrivalPauseMs);
        RetryArrival(change, drivers);
    }
}

DeviceBehavior OnDeviceBehavior(uintptr_t wParam, const Profile* profile, const SensorCfg* sensor, CHidDev* mouse) {
    DeviceBehavior behavior;
    // The four data bytes arrive with b0 in the low byte, as the mouse service thread packs them.
    const auto b0 = static_cast<uint8_t>(wParam & 0xFF);
    const auto b1 = static_cast<uint8_t>((wParam >> 8) & 0xFF);
    const auto b2 = static_cast<uint8_t>((wParam >> 16) & 0xFF);
    const auto b3 = static_cast<uint8_t>((wParam >> 24) & 0xFF);
    const int popByte1 = gVar.ms.PopByte1;
    LogWrite("OnDeviceBehavior  Buffer= %x %x %x %x, nPopByte1=%d", b0, b1, b2, b3, popByte1);
    if (b1 == 0) return behavior;

    if (profile == nullptr || sensor == nullptr || mouse == nullptr) {
        LogWrite("pFile=0x%x, pSensorCfg=0x%x, pDevMs=0x%x", HandleLogValue(profile), HandleLogValue(sensor),
                 HandleLogValue(mouse));
        return behavior;
    }
    if (mouse->GetDrv() == nullptr || mouse->GetDrv()->GetHandle() == nullptr) {
        LogWrite("589");
        return behavior;
    }

    // The low nibble of b1 is a 1-based position among the enabled levels, not a raw index.
    const int wanted = b1 & 0x0F;
    if (wanted == 0) return behavior;
    // The catalogue's level count is checked on reading, but a damaged value must not walk
    // past the profile's levels.
    const int levels = std::clamp(sensor->levelCount, 0, static_cast<int>(kProDpiLevels));
    int seen = 0;
    int index = -1;
    // Example: four levels with level 1 disabled and wanted 2: level 0 is seen first and level 2
    // second, so index is 2 and the title reads "DPI-3".
    for (int i = 0; i < levels; ++i) {
        if (profile->ms.dpi[i].disabled != 0) continue;
        if (++seen == wanted) {
            index = i;
            break;
        }
    }
    // A position beyond the enabled levels leaves show false.
    if (index < 0) return behavior;

    const DpiLevel& level = profile->ms.dpi[index];
    behavior.show = true;
    behavior.levelIndex = index;
    behavior.title = FormatU16("DPI-%d", index + 1);
    if (sensor->sensorId == kSensorTwoValuesA || sensor->sensorId == kSensorTwoValuesB) {
        behavior.text1 = FormatU16("X %d", level.x);
        behavior.text2 = FormatU16("Y %d", level.y);
    } else {
        behavior.text1 = FormatU16("%d", level.x);
    }

    // b0 counts only when PopByte1 gives it a meaning and it lies in that range; otherwise text3
    // stays empty and keyMode stays -1.
    if (popByte1 == kPopKeyMode && b0 >= 1 && b0 <= 3) {
        behavior.text3 = KeyModeCaption(b0);
        behavior.keyMode = b0 - 1;
        // b0 1 is mode index 0. The page switches only when the reported mode differs from the
        // profile's current one and the sensor has more than one mode.
        behavior.switchKeyMode = behavior.keyMode != static_cast<int>(profile->ms.curKeyMode) && sensor->modeCount > 1;
    } else if (popByte1 == kPopRate && b0 >= 1 && b0 <= 4) {
        static constexpr const char16_t* kRates[] = {u"125 Hz", u"250 Hz", u"500 Hz", u"1000 Hz"};
        behavior.text3 = kRates[b0 - 1];
    }
    return behavior;
}

std::u16string KeyModeCaption(int number) {
    // The text carries its own blank where the language wants one ("Mode " + 1).
    return Text("tc_ms7") + FormatU16("%d", number);
}

}  // namespace pexon
