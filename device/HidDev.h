// The device model of one family: what its settings look like on the wire and how a profile is
// written to it. One model per configured family (mouse CDev8832, keyboard CDev816, pad
// CDevPad); each owns its driver.
//
// An apply never reads the live profile list, macro list or current sensor: the requester
// copies what the apply needs into an ApplySnapshot on the window thread, so edits made
// meanwhile can neither tear the apply nor wait for the device.
//
// Boxes: everything on the apply path (ApplySetting and what it calls) posts its messages to
// the user (PostPlainBox), since it runs on a worker the window thread may be joining. FindDev
// and ClearHandle run on the window thread (start-up, device arrival and removal) and show
// theirs directly (PlainBox).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "device/HidDrv.h"
#include "device/SystemMouseSettings.h"
#include "macro/MacroList.h"
#include "platform/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "profiles/ApplyFlags.h"
#include "profiles/Profile.h"

namespace pexon {

// What one apply reads: copies taken on the window thread when the apply is requested.
struct ApplySnapshot {
    // The current profile.
    Profile profile{};
    // The first two profiles of the list, in list order (the keyboard's on-board profiles are
    // fed from them); empty when the list is.
    std::vector<Profile> listHead;
    // Copies of the macros any entry of the profiles above runs (every entry of the walk in
    // profiles/MacroKeys.h: mouse key modes, keyboard keys, their Fn layer, gesture keys), with
    // dwBufferId as in the library, normally 0; the apply may hand out buffer numbers in them
    // freely.
    MacroList macros;
    // The mouse's current sensor section (gVar.pSensorCfg) when the snapshot was made; none
    // when there was no current sensor. The mouse apply reads this copy only: the window
    // thread may switch the sensor (set_cur_sensor) while the apply runs.
    std::optional<SensorCfg> sensor;

    // The sensor section, or null.
    const SensorCfg* Sensor() const { return sensor ? &*sensor : nullptr; }

    // The first profile of the list, or the current one when the list is empty.
    const Profile& First() const { return listHead.empty() ? profile : listHead[0]; }
    // The second profile of the list; with fewer than two, the first: a list cut down to one
    // profile still feeds both on-board profiles from a real record.
    const Profile& Second() const { return listHead.size() > 1 ? listHead[1] : First(); }
};

// Builds a snapshot: copies `current`, the first two records of `list`, every macro of
// `macros` that an entry of those records runs and the current sensor section as gVar has it
// now. `current` may be null (a zero profile is copied). Call it on the thread that owns the
// sensor selection (the window thread), when the apply is requested.
std::unique_ptr<ApplySnapshot> MakeApplySnapshot(const Profile* current,
                                                 const std::vector<const Profile*>& list,
                                                 const MacroList& macros);
// The same with the sensor section given (null: none).
std::unique_ptr<ApplySnapshot> MakeApplySnapshot(const Profile* current,
                                                 const std::vector<const Profile*>& list,
                                                 const MacroList& macros, const SensorCfg* sensor);

// Posts one progress percentage to the progress window (a no-op without one).
void PostApplyProgress(HWND progress, uint32_t progressMsg, int percent);

class CHidDev {
public:
    CHidDev(int family, std::unique_ptr<CHidDrv> driver) : familyType(family), m_pDrv(std::move(driver)) {}
    CHidDev(const CHidDev&) = delete;
    CHidDev& operator=(const CHidDev&) = delete;
    virtual ~CHidDev() = default;

    // Number of keys: keyboard 130, mouse 10, pad 1.
    virtual int QueryCount1() { return 1; }
    // Keyboard: matrix index of the keypad Enter key; mouse and pad 1.
    virtual int QueryCount2() { return 1; }
    // Fills the family's block of the profile with the catalogue's defaults.
    virtual void LoadDefaults(Profile& profile) { (void)profile; }
    // The 32-bit device code of a key's function; -1 when the function has none.
    virtual int32_t keyinfo_to_hardware_code(const KeyEntry& key) {
        (void)key;
        return 1;
    }
    // Converts a macro into the device's buffer format at `out` (room for `capacity` bytes);
    // returns the number of bytes produced.
    virtual int StMacro_To_HdMacro(const MacroRecord& macro, uint8_t* out, size_t capacity) {
        (void)macro, (void)out, (void)capacity;
        return 1;
    }
    // Writes the parts of snapshot.profile named by `flags` to the device; posts progress
    // percentages (progressMsg, wParam = percent) to `progress` when it is a window. 1 on
    // success. Runs on the family's apply worker; may mutate only the snapshot.
    virtual int ApplySetting(ApplySnapshot& snapshot, HWND progress, uint32_t progressMsg, uint32_t flags) {
        (void)snapshot, (void)progress, (void)progressMsg, (void)flags;
        return 1;
    }

    CHidDrv* GetDrv() const { return m_pDrv.get(); }

    // MsFw for the mouse, KbFw (20) for the keyboard, PadFw (40) for the pad.
    const int familyType;
    // Set by the main window before an apply that follows a reset to defaults; the mouse and
    // keyboard clear it at the end of every ApplySetting.
    std::atomic<int> resetPending{0};

protected:
    std::unique_ptr<CHidDrv> m_pDrv;
};

}  // namespace pexon
