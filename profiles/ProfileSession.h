// CProfileSession: the one owner of the profiles while the program runs. It holds the loaded
// profile list and the current profile (through its CProfileStore), which profiles carry
// edits the devices do not have yet, and what the mouse last reported (its active DPI level,
// key mode and sensor). Every change goes through it: an edit of a profile (a function of
// profiles/edits/), a switch of the current profile (by the user, the auto-switch, an import,
// a restore), a device report. Windows and pages are its views: they listen and draw from it,
// visible or hidden, so none keeps a copy that can go stale.
//
// Plain C++ (no window library); used on the window thread only. Listeners are told after the
// change is made, in the order they were added; a listener may edit again from its callback.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "profiles/ProfileStore.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

// What changed; a notification may carry several.
enum SessionEvent : uint32_t {
    kSessionCurrentChanged = 1u << 0,   // another profile became current
    kSessionProfileEdited = 1u << 1,    // a profile's values changed (an edit, an import, a restore)
    kSessionListChanged = 1u << 2,      // the list changed: loaded, a profile added, removed, renamed
    kSessionDeviceReported = 1u << 3,   // the mouse reported its DPI level, key mode or sensor
    kSessionPendingChanged = 1u << 4,   // which profiles hold edits not yet applied changed
};

// Why another profile became current.
enum class SwitchCause { Load, User, AutoSwitch, Import, Restore, Removed };

struct SessionChange {
    uint32_t events = 0;
    const Profile* profile = nullptr;  // the profile the change is about (the current one for a switch)
    std::optional<ProfileBlock> block;  // the device block an edit touched
    uint32_t applyFlags = 0;            // what an apply must write for an edit
    SwitchCause cause = SwitchCause::User;
    // Who made an edit (a page passes itself): it shows the change already.
    const void* origin = nullptr;

    bool Has(SessionEvent e) const { return (events & e) != 0; }
};

class SessionListener {
public:
    virtual ~SessionListener() = default;
    virtual void OnSessionChanged(const SessionChange& change) = 0;
};

// What the mouse last told the program; -1 / 0 before it did.
struct MouseReport {
    int dpiLevel = -1;     // 0-based active DPI level
    int keyMode = -1;      // 0-based active key mode
    uint32_t sensorId = 0;  // the sensor it carries
};

using ProfileEditFn = std::function<EditResult(Profile&)>;

class CProfileSession {
public:
    explicit CProfileSession(std::filesystem::path dataFolder);
    CProfileSession(const CProfileSession&) = delete;
    CProfileSession& operator=(const CProfileSession&) = delete;

    // ---- the profiles ----
    CProfileStore& Store() { return m_store; }
    const CProfileStore& Store() const { return m_store; }
    const ProfileList& Profiles() const { return m_store.Profiles(); }
    // The current profile, or null before the profiles are loaded.
    const Profile* Current() const { return m_store.Current(); }
    // Where the current profile stands in the list (0 = the first), -1 for none.
    int CurrentPosition() const { return m_store.ProfileIndexOf(m_store.Current()); }

    // Loads the profiles the first time (CProfileStore::OpenAtStartUp) and tells the
    // listeners; later calls change nothing. True when new profiles were made (to be stored).
    bool Open();

    // ---- changes ----
    // Runs `edit` on a copy of the current profile; when it stores, the copy replaces the
    // profile, the profile is marked as holding edits not yet applied, and the listeners hear
    // of it. Refused without a current profile. A refused edit changes nothing.
    EditResult Edit(const ProfileEditFn& edit, const void* pOrigin = nullptr);
    // The same on any profile of the list.
    EditResult EditProfile(const Profile& profile, const ProfileEditFn& edit, const void* pOrigin = nullptr);

    // Makes a profile of the list current and tells the listeners (nothing when it already is).
    void Select(const Profile* pProfile, SwitchCause cause);
    // The device block's defaults on the first two profiles, and the first profile current;
    // both are marked as not applied.
    void Restore(ProfileBlock block);
    // A profile's values were replaced from outside the edits (an import): listeners redraw.
    void ProfileReplaced(const Profile& profile, SwitchCause cause);
    // The list changed through the store (a profile added, removed, renamed).
    void ListChanged();

    // ---- what the devices have ----
    // Whether the profile holds edits of the block that no apply has written yet.
    bool HasUnapplied(const Profile& profile, ProfileBlock block) const;
    bool HasUnapplied(const Profile& profile) const;
    // An apply of the block took the profile as it is now.
    void MarkApplied(const Profile& profile, ProfileBlock block);

    // ---- what the mouse reports ----
    const MouseReport& Mouse() const { return m_mouse; }
    void ReportMouseLevel(int nLevel);
    void ReportMouseKeyMode(int nKeyMode);
    void ReportMouseSensor(uint32_t sensorId);

    // ---- listeners ----
    void AddListener(SessionListener* pListener);
    void RemoveListener(SessionListener* pListener);

private:
    Profile* Mutable(const Profile* pProfile) const;
    void Notify(const SessionChange& change);
    void MarkPending(const Profile& profile, ProfileBlock block);

    CProfileStore m_store;
    MouseReport m_mouse;
    // A bit per ProfileBlock with edits not yet applied, by record (two records may share an id).
    std::map<const Profile*, uint32_t> m_pending;
    std::vector<SessionListener*> m_listeners;
};

}  // namespace pexon
