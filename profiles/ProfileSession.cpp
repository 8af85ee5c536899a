/*
 * Owns the profile store and tracks which blocks of which records still need an apply. It also
 * keeps the mouse's last report and the listeners. Each mutator changes state first and only then
 * calls Notify, so listeners always read the new state. Callers pass const profile pointers, and
 * Mutable maps them back to the store's writable records. A pointer not in the list is ignored or
 * refused. Pending bits are keyed by record address: edits, restores and replacements set them,
 * MarkApplied clears them, and ListChanged drops the entries of records that have left the list.
 */
#include "profiles/ProfileSession.h"

#include <algorithm>

namespace pexon {
namespace {

// The bit follows enum order: Keyboard gives 1, Mouse gives 2, Pad gives 4.
uint32_t BitOf(ProfileBlock block) { return 1u << static_cast<unsigned>(block); }

}  // namespace

CProfileSession::CProfileSession(std::filesystem::path dataFolder) : m_store(std::move(dataFolder)) {}

bool CProfileSession::Open() {
    // A second call returns false and sends no notification.
    if (m_store.IsOpen()) return false;
    const bool bMade = m_store.OpenAtStartUp();
    m_pending.clear();
    Notify({.events = kSessionListChanged | kSessionCurrentChanged | kSessionProfileEdited,
            .profile = m_store.Current(),
            .cause = SwitchCause::Load});
    return bMade;
}

Profile* CProfileSession::Mutable(const Profile* pProfile) const {
    // ProfileIndexOf is negative for a pointer outside the list, so stale or foreign pointers come
    // back null.
    const int n = m_store.ProfileIndexOf(pProfile);
    return n < 0 ? nullptr : m_store.ProfileAt(std::size_t(n));
}

EditResult CProfileSession::Edit(const ProfileEditFn& edit, const void* pOrigin) {
    if (!m_store.Current()) return EditResult::Refused(u"No profile is loaded");
    return EditProfile(*m_store.Current(), edit, pOrigin);
}

EditResult CProfileSession::EditProfile(const Profile& profile, const ProfileEditFn& edit, const void* pOrigin) {
    Profile* pTarget = Mutable(&profile);
    if (!pTarget || pTarget->profileId == 0) return EditResult::Refused(u"No such profile");
    // Worked on a copy: a refused edit leaves the record byte for byte as it was.
    Profile copy = *pTarget;
    EditResult result = edit(copy);
    // A refused edit, or one reporting no change, returns without writing the record or notifying
    // anyone.
    if (!result || !result.bChanged) return result;
    *pTarget = copy;
    SessionChange change{.events = kSessionProfileEdited,
                         .profile = pTarget,
                         .block = result.block,
                         .applyFlags = result.applyFlags,
                         .origin = pOrigin};
    // Marking happens only on the clean-to-pending step, so kSessionPendingChanged is sent once.
    // Example: the first keyboard edit with apply flags sets bit 1 and reports PendingChanged; a
    // second one reports only ProfileEdited.
    if (result.block && result.applyFlags != 0 && !HasUnapplied(*pTarget, *result.block)) {
        MarkPending(*pTarget, *result.block);
        change.events |= kSessionPendingChanged;
    }
    Notify(change);
    return result;
}

void CProfileSession::Select(const Profile* pProfile, SwitchCause cause) {
    Profile* pTarget = Mutable(pProfile);
    if (!pTarget || pTarget == m_store.Current()) return;
    m_store.SetCurrent(pTarget);
    Notify({.events = kSessionCurrentChanged, .profile = pTarget, .cause = cause});
}

void CProfileSession::Restore(ProfileBlock block) {
    m_store.RestoreDefaults(block);
    // Only the first two records are marked, fewer when the list is shorter, and this holds
    // whichever profile is current.
    for (std::size_t n = 0; n < 2 && n < m_store.Count(); ++n) MarkPending(*m_store.ProfileAt(n), block);
    Notify({.events = kSessionCurrentChanged | kSessionProfileEdited | kSessionPendingChanged,
            .profile = m_store.Current(),
            .block = block,
            .cause = SwitchCause::Restore});
}

void CProfileSession::ProfileReplaced(const Profile& profile, SwitchCause cause) {
    Profile* pTarget = Mutable(&profile);
    if (!pTarget) return;
    // All three blocks are marked because the replaced record may differ in any of them.
    for (ProfileBlock block : {ProfileBlock::Keyboard, ProfileBlock::Mouse, ProfileBlock::Pad}) MarkPending(*pTarget, block);
    Notify({.events = kSessionProfileEdited | kSessionPendingChanged, .profile = pTarget, .cause = cause});
}

void CProfileSession::ListChanged() {
    // Records that left the list take their marks with them.
    std::erase_if(m_pending, [this](const auto& entry) { return m_store.ProfileIndexOf(entry.first) < 0; });
    Notify({.events = kSessionListChanged | kSessionCurrentChanged, .profile = m_store.Current(), .cause = SwitchCause::User});
}

bool CProfileSession::HasUnapplied(const Profile& profile, ProfileBlock block) const {
    const auto found = m_pending.find(&profile);
    return found != m_pending.end() && (found->second & BitOf(block)) != 0;
}

bool CProfileSession::HasUnapplied(const Profile& profile) const {
    const auto found = m_pending.find(&profile);
    return found != m_pending.end() && found->second != 0;
}

// operator[] creates a missing entry at 0 before the OR.
void CProfileSession::MarkPending(const Profile& profile, ProfileBlock block) { m_pending[&profile] |= BitOf(block); }

void CProfileSession::MarkApplied(const Profile& profile, ProfileBlock block) {
    const auto found = m_pending.find(&profile);
    // A block that is not pending leaves the map unchanged and sends no notification.
    if (found == m_pending.end() || (found->second & BitOf(block)) == 0) return;
    found->second &= ~BitOf(block);
    // An emptied entry is erased, so the overall HasUnapplied only needs the lookup. Example: bits
    // 3 (keyboard and mouse), apply keyboard, 2 remains; apply mouse, 0, entry removed.
    if (found->second == 0) m_pending.erase(found);
    Notify({.events = kSessionPendingChanged, .profile = &profile, .block = block});
}

void CProfileSession::ReportMouseLevel(int nLevel) {
    // The value is stored and announced even when it matches the previous report.
    m_mouse.dpiLevel = nLevel;
    Notify({.events = kSessionDeviceReported, .profile = m_store.Current(), .block = ProfileBlock::Mouse});
}

void CProfileSession::ReportMouseKeyMode(int nKeyMode) {
    m_mouse.keyMode = nKeyMode;
    Notify({.events = kSessionDeviceReported, .profile = m_store.Current(), .block = ProfileBlock::Mouse});
}

void CProfileSession::ReportMouseSensor(uint32_t sensorId) {
    m_mouse.sensorId = sensorId;
    Notify({.events = kSessionDeviceReported, .profile = m_store.Current(), .block = ProfileBlock::Mouse});
}

void CProfileSession::AddListener(SessionListener* pListener) {
    // Null pointers and repeats are ignored, so each listener hears each change once.
    if (pListener && std::find(m_listeners.begin(), m_listeners.end(), pListener) == m_listeners.end()) {
        m_listeners.push_back(pListener);
    }
}

void CProfileSession::RemoveListener(SessionListener* pListener) { std::erase(m_listeners, pListener); }

void CProfileSession::Notify(const SessionChange& change) {
    // A listener may add or remove listeners from its callback: walk a copy, and skip the
    // ones removed meanwhile.
    const std::vector<SessionListener*> listeners = m_listeners;
    for (SessionListener* pListener : listeners) {
        // A listener added during a callback is not in the copy, so it first hears the next
        // change.
        if (std::find(m_listeners.begin(), m_listeners.end(), pListener) != m_listeners.end()) pListener->OnSessionChanged(change);
    }
}

}  // namespace pexon
