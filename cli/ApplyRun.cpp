/*
 * Runs the profile apply for each catalogue family the request selects, one after another. For
 * each family it builds the model, works out the flags and finds the device. It then snapshots the
 * profile together with the store's whole profile list and the macros, runs RunApply and reports
 * the outcome. A failure in one family does not stop the next, and the result is true only when
 * each selected family applied.
 */
#include "cli/ApplyRun.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "cli/DeviceFamilies.h"
#include "device/ApplyWorker.h"
#include "device/SystemMouseSettings.h"
#include "device/desktop/DesktopMouseSettings.h"
#include "device/FamilyModels.h"
#include "macro/MacroList.h"
#include "profiles/ProfileStore.h"

namespace pexon::cli {
namespace {

// Only the mouse family gets APPLY_SYSTEM by default, so without explicit flags the desktop
// pointer settings are changed only through the mouse.
uint32_t DefaultFlags(DeviceFamily family) {
    return family == DeviceFamily::Mouse ? APPLY_KEYS | APPLY_GENERAL | APPLY_LEDMATRIX | APPLY_SYSTEM
                                         : APPLY_KEYS | APPLY_GENERAL | APPLY_LEDMATRIX;
}

// Says what the apply of the profile's desktop settings is about to do, as it changes more
// than the mouse.
void TellDesktopSettings(const Profile& profile) {
    const SysMouseParams& s = profile.ms.sysParams;
    std::printf("desktop: pointer speed %d, precision %s, wheel %s, double-click %d ms (from the profile; "
                "--keep-desktop leaves them)\n",
                s.pointerSpeed, s.pointerPrecision ? "on" : "off",
                s.wheelLines < 0 ? "one screen per notch" : (std::to_string(s.wheelLines) + " lines per notch").c_str(),
                s.doubleClickTime);
}

}  // namespace

bool ApplyToDevices(const CProfileStore& store, const Profile& profile, const MacroList& macros, const ApplyRequest& request) {
    std::vector<const Profile*> list;
    // The snapshot receives every profile of the store, not just the one applied, as pointers into
    // the store, so the store must stay alive through the apply.
    for (const auto& p : store.Profiles()) list.push_back(p.get());

    bool any = false;
    bool ok = true;
    for (const FamilyInfo& info : ConfiguredFamilies()) {
        const char* name = FamilyName(info.family);
        if (request.family != "all" && request.family != name) continue;
        any = true;
        auto model = MakeModel(info, kNoWindow);
        // A model that cannot be built counts as a failure, with no message printed here, and the
        // loop moves on to the next family.
        if (!model) {
            ok = false;
            continue;
        }
        uint32_t flags = request.flags.value_or(DefaultFlags(info.family));
        // The keep-desktop switch also overrides an explicit flags value, since it masks the bit
        // after either the default or the request is chosen.
        if (request.keepDesktop) flags &= ~APPLY_SYSTEM;
        // Said only where a desktop backend will change them; elsewhere nothing changes.
        if (info.family == DeviceFamily::Mouse && (flags & APPLY_SYSTEM) &&
            dynamic_cast<LoggedSystemMouseSettings*>(&InstallDesktopMouseSettings()) == nullptr) {
            TellDesktopSettings(profile);
        }
        const bool found = model->GetDrv()->FindDev() == 1;
        // Why the device was not found: a device that is there but does not answer leaves the
        // library's error of its failed exchange; an absent one leaves none or "no device".
        const int findError = found ? 0 : model->GetDrv()->LastError();
        auto snapshot = MakeApplySnapshot(&profile, list, macros);
        const ApplyOutcome outcome = RunApply(*model, flags, *snapshot);
        if (outcome == ApplyOutcome::Applied) {
            std::printf("%s: applied\n", name);
        } else if (outcome == ApplyOutcome::NoDevice && findError != 0 && findError != ENODEV && findError != ENOENT) {
            std::fprintf(stderr, "pexonctl: %s: connected but not answering (%s); nothing was written\n", name,
                         std::strerror(findError));
        } else if (outcome == ApplyOutcome::NoDevice) {
            std::fprintf(stderr, "pexonctl: %s: not connected; nothing was written\n", name);
        } else {
            std::fprintf(stderr, "pexonctl: %s: the apply failed (%s); the log tells more with Debug=1 in Cfg.ini\n",
                         name, model->GetDrv()->LastError() ? std::strerror(model->GetDrv()->LastError()) : "the device refused it");
        }
        // Flushing after each family keeps the stdout lines in step with the stderr lines when
        // both go to one terminal or file.
        std::fflush(stdout);
        ok = ok && outcome == ApplyOutcome::Applied;
    }
    if (!any) {
        std::fprintf(stderr, "pexonctl: the catalogue configures no %s\n",
                     request.family == "all" ? "device" : request.family.c_str());
        return false;
    }
    return ok;
}

}  // namespace pexon::cli
