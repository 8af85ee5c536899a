// What the main window does when a device arrives or leaves, and when the mouse reports a
// change made with its own buttons. Both are plain functions on the window thread: they act
// on the drivers and return what the window should do or show.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/GlobalVars.h"
#include "device/HidDev.h"
#include "profiles/ProfileDefaults.h"

namespace pexon {

enum class DeviceFamily { None, Mouse, Keyboard, Pad };

const char* FamilyName(DeviceFamily family);  // "mouse", "keyboard", "pad", "none"

// The profile block a family's settings live in, and the family of a block.
ProfileBlock BlockOf(DeviceFamily family);  // for a family, never None
DeviceFamily FamilyOf(ProfileBlock block);

// The family whose "USB#VID_%04x&PID_%04x" text the device name contains (case-insensitive),
// looking for the mouse, then the keyboard, then the pad.
DeviceFamily MatchDeviceFamily(std::u16string_view deviceName);

// The drivers of the configured families (null for a family that is not configured).
struct DeviceDrivers {
    CHidDrv* mouse = nullptr;
    CHidDrv* keyboard = nullptr;
    CHidDrv* pad = nullptr;
};

struct DeviceChange {
    DeviceFamily family = DeviceFamily::None;
    bool arrival = false;
    // Arrival: FindDev succeeded within its 3 tries.
    bool found = false;
    // Arrival: FindDev is still to be tried (again) after kArrivalPauseMs; see RetryArrival.
    bool retryDue = false;
    // Arrival: the FindDev tries made so far.
    int tries = 0;
    // The keyboard left: the program ends (the main window runs its exit command).
    bool exitProgram = false;
};

constexpr int kArrivalTries = 3;
constexpr unsigned kArrivalPauseMs = 100;

// Handles one WM_DEVICECHANGE without waiting: DBT_DEVICEREMOVECOMPLETE closes the device's
// handles; DBT_DEVICEARRIVAL logs it and, when the family has a driver, sets retryDue (no
// FindDev yet: the system announces a device before all its collections can be opened, so
// each of the 3 tries comes 100 ms after the one before). Other events and unknown devices do
// nothing. The mouse's sensor re-layout after a found arrival is the window's part.
//
// The tries run from a window timer rather than sleeping on the window thread:
//
//     DeviceChange change = OnDeviceChange(event, name, drivers);
//     if (change.retryDue) { keep `change` for its family; SetTimer(id, kArrivalPauseMs); }
//     ...
//     on WM_TIMER(id): RetryArrival(kept, drivers);
//                      if (!kept.retryDue) { KillTimer(id); if (kept.found) re-layout...; }
//
// One timer per family (a removal of that family, or a new arrival, replaces what is kept).
// RunArrivalTries does the same on a thread that may sleep (the command-line tool).
DeviceChange OnDeviceChange(uintptr_t event, std::u16string_view deviceName, const DeviceDrivers& drivers);
// The same for a device whose family was matched already (the main window's HID callback
// matches it on the library's thread).
DeviceChange OnDeviceChange(uintptr_t event, DeviceFamily family, const DeviceDrivers& drivers);

// One try of an arrival whose retryDue is set: FindDev once. Sets found on success; retryDue
// stays set while the device was not found and fewer than kArrivalTries tries were made. Does
// nothing when retryDue is clear. Never sleeps.
void RetryArrival(DeviceChange& change, const DeviceDrivers& drivers);

// The whole sequence on the calling thread: while retryDue, Sleep(kArrivalPauseMs) then
// RetryArrival. Not for the window thread.
void RunArrivalTries(DeviceChange& change, const DeviceDrivers& drivers);

// The caption of key mode `number` (1-based): the text tc_ms7 with the number right after it.
// The key-mode radios of the button page and the mouse's notice both show it.
std::u16string KeyModeCaption(int number);

// What a mouse notification changes on screen.
struct DeviceBehavior {
    // Show the on-screen notice with the four texts, and tell the DPI page that level
    // `levelIndex` is active.
    bool show = false;
    int levelIndex = -1;
    std::u16string title;   // "DPI-%d"
    std::u16string text1;   // "X %d", or "%d" for sensors that have one value
    std::u16string text2;   // "Y %d" or empty
    std::u16string text3;   // key mode or report rate, or empty
    // The key mode the mouse reported (PopByte1 1), else -1.
    int keyMode = -1;
    // The button page (when it exists) switches to keyMode.
    bool switchKeyMode = false;
};

// Handles one WM_DEVICE_BEHAVIOR (wParam = the notification's four data bytes, the first in
// the low byte) against the current profile, the current sensor and the mouse model; any of
// them may be null.
DeviceBehavior OnDeviceBehavior(uintptr_t wParam, const Profile* profile, const SensorCfg* sensor, CHidDev* mouse);

}  // namespace pexon
