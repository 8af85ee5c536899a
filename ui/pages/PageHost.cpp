/*
 * Implements the main window's page host by forwarding to the profile session and store, the macro
 * library and the three families' device records, none of which it owns. Every per-family query
 * goes through Family, so DeviceFamily::None yields a null record and each query answers false or
 * null for it. A family reads as having no model and no worker until SetFamily stores its record.
 * Request checks the worker, the current profile and the worker's busy state in that order, logs
 * the first reason that drops the request, and only then builds the snapshot it hands the worker.
 */
#include "ui/pages/PageHost.h"

#include <memory>
#include <vector>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "device/ApplyWorker.h"
#include "macro/MacroLibrary.h"
#include "profiles/ProfileStore.h"

namespace pexon {

CMainPageHost::CMainPageHost(CProfileSession& session, CMacroLibrary& library)
    : m_session(session), m_profiles(session.Store()), m_library(library), m_names(library.List()) {}

// Replaces the family's whole record, so passing a default FamilyDevice unconfigures it; None is
// ignored.
void CMainPageHost::SetFamily(DeviceFamily family, FamilyDevice device) {
    switch (family) {
        case DeviceFamily::Mouse: m_mouse = device; break;
        case DeviceFamily::Keyboard: m_keyboard = device; break;
        case DeviceFamily::Pad: m_pad = device; break;
        case DeviceFamily::None: break;
    }
}

const FamilyDevice* CMainPageHost::Family(DeviceFamily family) const {
    switch (family) {
        case DeviceFamily::Mouse: return &m_mouse;
        case DeviceFamily::Keyboard: return &m_keyboard;
        case DeviceFamily::Pad: return &m_pad;
        case DeviceFamily::None: break;
    }
    return nullptr;
}

// The reference stays valid between calls, but each call without a current profile resets m_blank
// first.
Profile& CMainPageHost::CurrentProfile() {
    if (Profile* current = m_profiles.Current()) return *current;
    // Blank again every time: what a page wrote into it before is nowhere.
    m_blank = Profile{};
    return m_blank;
}

// Passes Current() even when it is null, leaving the store's lookup to decide the answer for no
// profile.
int CMainPageHost::CurrentProfilePosition() const { return m_profiles.ProfileIndexOf(m_profiles.Current()); }

EditResult CMainPageHost::Edit(const ProfileEditFn& edit, const void* pOrigin) { return m_session.Edit(edit, pOrigin); }

const MacroList& CMainPageHost::Macros() const { return m_library.List(); }

bool CMainPageHost::ApplyNow() const { return gVar.ApplyNow != 0; }

bool CMainPageHost::ApplyBusy(DeviceFamily family) const {
    const FamilyDevice* device = Family(family);
    // Short-circuits, so a family with no record or no worker reads as not busy instead of being
    // dereferenced.
    return device != nullptr && device->job != nullptr && device->job->Busy();
}

CHidDev* CMainPageHost::Model(DeviceFamily family) const {
    const FamilyDevice* device = Family(family);
    return device != nullptr ? device->model : nullptr;
}

bool CMainPageHost::IsConnected(DeviceFamily family) const {
    const CHidDev* model = Model(family);
    return model != nullptr && model->GetDrv() != nullptr && model->GetDrv()->GetHandle() != nullptr;
}

int CMainPageHost::SetMode(int keyMode) {
    // Key modes exist only on the mouse, so the mouse record is used whatever family a page
    // belongs to.
    CHidDrv* drv = m_mouse.model != nullptr ? m_mouse.model->GetDrv() : nullptr;
    const Profile* current = m_profiles.Current();
    // Without a profile there are no rates to send, only the blank record's zeros.
    if (drv == nullptr || current == nullptr) return 0;
    // A nonzero driver result counts as success; the trailing 0 is passed unchanged to the driver.
    if (drv->SetMode(keyMode, current->ms.rate, 0) != 0) return 1;
    LogWrite("SetMode err=0x%x", drv->LastError());
    return 0;
}

void CMainPageHost::ShowRateOfKeyMode() {
    if (m_showRate) m_showRate();
}

bool CMainPageHost::Request(DeviceFamily family, uint32_t flags) {
    const FamilyDevice* device = Family(family);
    const char* name = FamilyName(family);
    if (device == nullptr || device->job == nullptr) {
        LogWrite("RequestApply(%s, 0x%x) dropped: no worker", name, flags);
        return false;
    }
    const Profile* current = m_profiles.Current();
    if (current == nullptr) {
        // A blank record written to a device would wipe its settings.
        LogWrite("RequestApply(%s, 0x%x) dropped: no current profile", name, flags);
        return false;
    }
    if (device->job->Busy()) {
        LogWrite("RequestApply(%s, 0x%x) dropped: busy", name, flags);
        return false;
    }
    // Collects raw pointers to every stored profile in store order; the store keeps ownership
    // while the snapshot is built.
    std::vector<const Profile*> list;
    list.reserve(m_profiles.Count());
    for (const auto& profile : m_profiles.Profiles()) list.push_back(profile.get());
    // Qualified so the free function is called; unqualified, the name would resolve to the
    // inherited CPageHost::RequestApply member.
    if (!pexon::RequestApply(*device->job, flags, MakeApplySnapshot(current, list, m_library.List()))) {
        LogWrite("RequestApply(%s, 0x%x) dropped: worker busy or stopped", name, flags);
        return false;
    }
    return true;
}

}  // namespace pexon
