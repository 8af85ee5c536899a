/*
 * Owns the per-family device models and apply workers, held in a three-slot array indexed by Slot,
 * and relays the HID library's device callbacks to the window as posted messages. Create fills the
 * slots from the catalogue, StartWorkers gives every made model its worker, and WatchDevices
 * registers the callback. The destructor stops watching, then stops the workers, then
 * uninitialises each model's driver. Model, Job and the connection checks all read the slots, so
 * an unconfigured family yields null or false.
 */
#include "ui/main/MainDevices.h"

#include "device/FamilyModels.h"
#include "device/HidDrv.h"

namespace pexon {

namespace {

const char16_t* NotAssignedText(DeviceFamily family) {
    switch (family) {
        case DeviceFamily::Mouse: return u"No Mouse Assigned";
        case DeviceFamily::Keyboard: return u"No Keyboard Assigned";
        case DeviceFamily::Pad: return u"No Mouse Pad Assigned";
        case DeviceFamily::None: break;
    }
    return u"";
}

}  // namespace

CMainDevices::~CMainDevices() {
    StopWatching();
    StopWorkers();
    // The service thread of the mouse is joined before its driver goes.
    for (Family& family : m_families) {
        if (family.model) family.model->GetDrv()->Uninit();
    }
}

// Slot 3 lies outside m_families, so Model and Job give null for None.
std::size_t CMainDevices::Slot(DeviceFamily family) {
    switch (family) {
        case DeviceFamily::Mouse: return 0;
        case DeviceFamily::Keyboard: return 1;
        case DeviceFamily::Pad: return 2;
        case DeviceFamily::None: break;
    }
    return 3;
}

// Stops at the first family without a model: families made before it keep their models, and later
// ones get none.
std::u16string CMainDevices::Create(const CatalogueVars& vars, HWND window) {
    for (const FamilyConfig& config : ConfiguredFamilies(vars)) {
        std::unique_ptr<CHidDev> model = MakeFamilyModel(config, window);
        if (!model) return NotAssignedText(config.family);
        m_families[Slot(config.family)].model = std::move(model);
    }
    return {};
}

CHidDev* CMainDevices::Model(DeviceFamily family) const {
    const std::size_t n = Slot(family);
    return n < m_families.size() ? m_families[n].model.get() : nullptr;
}

ApplyJob* CMainDevices::Job(DeviceFamily family) const {
    const std::size_t n = Slot(family);
    return n < m_families.size() ? m_families[n].job.get() : nullptr;
}

DeviceDrivers CMainDevices::Drivers() const {
    const auto driverOf = [this](DeviceFamily family) -> CHidDrv* {
        CHidDev* model = Model(family);
        return model ? model->GetDrv() : nullptr;
    };
    return {driverOf(DeviceFamily::Mouse), driverOf(DeviceFamily::Keyboard), driverOf(DeviceFamily::Pad)};
}

bool CMainDevices::IsConnected(DeviceFamily family) const {
    CHidDev* model = Model(family);
    return model != nullptr && model->GetDrv()->GetHandle() != nullptr;
}

bool CMainDevices::AnyConnected() const {
    for (DeviceFamily family : kDeviceFamilies) {
        if (IsConnected(family)) return true;
    }
    return false;
}

bool CMainDevices::AnyBusy() const {
    for (const Family& family : m_families) {
        if (family.job && family.job->Busy()) return true;
    }
    return false;
}

// Each family's bit follows its place in kDeviceFamilies: with only the keyboard found, the mask
// is 2.
unsigned CMainDevices::FindAll() {
    unsigned mask = 0;
    unsigned bit = 1;
    for (DeviceFamily family : kDeviceFamilies) {
        if (CHidDev* model = Model(family); model && model->GetDrv()->FindDev() == 1) mask |= bit;
        bit <<= 1;
    }
    return mask;
}

// Runs once: the flag is never cleared, so a call after StopWorkers starts nothing, and families
// without a model get no job.
void CMainDevices::StartWorkers() {
    if (m_bWorkersStarted) return;
    for (Family& family : m_families) {
        if (!family.model) continue;
        family.job = std::make_unique<ApplyJob>();
        StartApplyWorker(*family.job, family.model.get());
    }
    m_bWorkersStarted = true;
}

// Jobs stay allocated after stopping, so Job and AnyBusy still see them.
void CMainDevices::StopWorkers() {
    for (Family& family : m_families) {
        if (family.job) StopApplyWorker(*family.job);
    }
}

void CMainDevices::OnHidCallback(int32_t event, const char16_t* deviceName, void* context) {
    // The library's own thread: match the family here and hand the window only the result.
    const DeviceFamily family = MatchDeviceFamily(deviceName ? deviceName : u"");
    if (family == DeviceFamily::None) return;
    auto* self = static_cast<CMainDevices*>(context);
    // The event goes through uint32_t so a negative value is not sign-extended into wParam.
    PostMessage(self->m_watchWindow, kDeviceChangeMessage, static_cast<uintptr_t>(static_cast<uint32_t>(event)),
                static_cast<intptr_t>(family));
}

bool CMainDevices::WatchDevices(HWND window) {
    const HidportApi* api = LoadHidport();
    // A second registration is refused while one is held, and the library returning 0 counts as
    // failure.
    if (api == nullptr || api->RegisterDeviceCallback == nullptr || m_registration != 0) return false;
    m_watchWindow = window;
    m_registration = api->RegisterDeviceCallback(&CMainDevices::OnHidCallback, this);
    return m_registration != 0;
}

void CMainDevices::StopWatching() {
    if (m_registration == 0) return;
    if (const HidportApi* api = LoadHidport(); api && api->UnregisterDeviceCallback) {
        api->UnregisterDeviceCallback(m_registration);
    }
    // Cleared even when the library offers no unregister function, so a later WatchDevices can
    // register again.
    m_registration = 0;
}

}  // namespace pexon
