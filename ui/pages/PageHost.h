// CPageHost: everything a settings page reaches outside itself (the current profile, the macro
// library, function names, applying, the device models, the mouse's key mode and the rate
// selector) through one interface, so a page can be built and tested on its own before the
// main window hosts it. The main window owns the real host, CMainPageHost; page tests use a
// recording one (tests/ui/pages/TestPageHost.h).
//
// Pages call the host on the window thread only. Plain C++: no window library.
#pragma once

#include <cstdint>
#include <functional>

#include "device/DeviceEvents.h"
#include "device/HidDev.h"
#include "macro/ProgramNameSources.h"
#include "profiles/ProfileSession.h"

namespace pexon {

class ApplyJob;
class CMacroLibrary;

class CPageHost {
public:
    virtual ~CPageHost() = default;

    // ---- what pages edit and show ----
    // The current profile, edited in place. A page keeps no copy and no reference beyond the
    // message it handles: another profile may be current at the next one. Before the profiles
    // are loaded this is a blank record with profileId 0, an unused slot that pages leave alone.
    virtual Profile& CurrentProfile() = 0;
    // Where the current profile stands in the profile list (0 = the first), -1 for none. The
    // keyboard's lighting page treats the first two profiles differently.
    virtual int CurrentProfilePosition() const = 0;
    // Changes the current profile by one edit of profiles/edits/: the profile takes it only
    // when the edit stores it, and everyone showing the profile hears of it. The page that
    // makes the edit passes itself as the origin (it shows the change already). Refused
    // without a current profile.
    virtual EditResult Edit(const ProfileEditFn& edit, const void* pOrigin) = 0;
    // Every macro of the library in memory ("is the library empty", names by id).
    virtual const MacroList& Macros() const = 0;
    // The library itself: its folder walk fills a chooser's tree from disk.
    virtual CMacroLibrary& MacroLibrary() = 0;
    // Function names as the program shows them (texts, current sensor, macro names).
    virtual const FunctionNameSources& Names() const = 0;

    // ---- applying ----
    // The option ApplyNow: every committed change is applied at once.
    virtual bool ApplyNow() const = 0;
    // Asks the family's worker to write the parts `flags` names of the current profile as it
    // is at this moment (copied now, so later edits never reach this apply). APPLY_PROGRESS is
    // taken out: a page opens no progress window. False when the request was dropped: the
    // worker is busy, the family has no worker, or no profile is current.
    bool RequestApply(DeviceFamily family, uint32_t flags) { return Request(family, flags & ~APPLY_PROGRESS); }
    // Whether the family's worker is writing now, so a request would be dropped.
    virtual bool ApplyBusy(DeviceFamily family) const = 0;

    // ---- the devices ----
    // The family's device model; null when the family is not configured.
    virtual CHidDev* Model(DeviceFamily family) const = 0;
    // Whether the family's device is connected (found and not removed since).
    virtual bool IsConnected(DeviceFamily family) const = 0;
    // Writes the mouse's key mode `keyMode` (0-based) with the current profile's three report
    // rates (the mouse driver's SetMode). 1 on success; 0 when it failed (logged as
    // "SetMode err=0x%x"), or without a mouse or a current profile.
    virtual int SetMode(int keyMode) = 0;
    // The main window's rate selector shows the current profile's rate of its current key
    // mode (the button page calls it after changing the key mode).
    virtual void ShowRateOfKeyMode() = 0;

protected:
    // RequestApply with flags that never hold APPLY_PROGRESS.
    virtual bool Request(DeviceFamily family, uint32_t flags) = 0;
};

// What the main window owns of one family's device side.
struct FamilyDevice {
    CHidDev* model = nullptr;  // null: the family is not configured
    ApplyJob* job = nullptr;   // null: no worker runs for it
};

// The host the main window gives its pages: its profile session, its macro library, its device
// models and their apply workers. It owns none of them; the main window keeps them alive
// longer than the host and its pages.
class CMainPageHost final : public CPageHost {
public:
    CMainPageHost(CProfileSession& session, CMacroLibrary& library);

    void SetFamily(DeviceFamily family, FamilyDevice device);
    // What ShowRateOfKeyMode does (the rate page's refresh); nothing until set.
    void SetRateSelector(std::function<void()> showRate) { m_showRate = std::move(showRate); }

    Profile& CurrentProfile() override;
    int CurrentProfilePosition() const override;
    EditResult Edit(const ProfileEditFn& edit, const void* pOrigin) override;
    const MacroList& Macros() const override;
    CMacroLibrary& MacroLibrary() override { return m_library; }
    const FunctionNameSources& Names() const override { return m_names; }
    bool ApplyNow() const override;
    bool ApplyBusy(DeviceFamily family) const override;
    CHidDev* Model(DeviceFamily family) const override;
    bool IsConnected(DeviceFamily family) const override;
    int SetMode(int keyMode) override;
    void ShowRateOfKeyMode() override;

protected:
    // Snapshot of the current profile, the head of the list and the macros it runs, handed to
    // the worker. A drop is logged with its reason.
    bool Request(DeviceFamily family, uint32_t flags) override;

private:
    const FamilyDevice* Family(DeviceFamily family) const;

    CProfileSession& m_session;
    CProfileStore& m_profiles;
    CMacroLibrary& m_library;
    CProgramNameSources m_names;
    FamilyDevice m_mouse;
    FamilyDevice m_keyboard;
    FamilyDevice m_pad;
    std::function<void()> m_showRate;
    Profile m_blank{};
};

}  // namespace pexon
