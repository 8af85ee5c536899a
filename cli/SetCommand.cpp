// pexonctl set: one setting of a profile changed, stored as the program stores it and, with
// --apply, written into the device through the same apply path.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "cli/ApplyRun.h"
#include "cli/CliMacroLibrary.h"
#include "cli/Commands.h"
#include "cli/CoreSetup.h"
#include "cli/NumberArg.h"
#include "cli/ProfileOpen.h"
#include "cli/ProfileSettings.h"
#include "device/HidDev.h"
#include "macro/ProgramNameSources.h"
#include "platform/Text.h"
#include "profiles/ProfileStore.h"

namespace pexon::cli {
namespace {

// Printed together with kSettingsHelp for --help, so the settings list lives next to the code that
// checks settings.
constexpr const char* kSetUsage =
    "usage: pexonctl set [--profile ID] [--apply] SETTING VALUES...\n"
    "  Changes one setting of the current profile (or of profile ID) and stores the profiles;\n"
    "  --apply then writes the changed part into the device.\n";

// Exit code 2 marks a malformed command line; failures while running return 1.
int UsageError(const std::string& why) {
    std::fprintf(stderr, "pexonctl set: %s (pexonctl set --help lists the settings)\n", why.c_str());
    return 2;
}

// The keyboard's two on-board profiles are fed from the first two profiles of the list.
bool AmongFirstTwo(const CProfileStore& store, const Profile& profile) {
    // The loop stops at min(size, 2), so lists with fewer than two profiles are handled; matching
    // is by address.
    const auto& list = store.Profiles();
    for (size_t i = 0; i < std::min<size_t>(list.size(), 2); ++i) {
        if (list[i].get() == &profile) return true;
    }
    return false;
}

}  // namespace

int RunSetCommand(const Args& args) {
    std::optional<uint32_t> profileId;
    bool apply = false;
    std::vector<std::string> setting;
    // Flags are taken anywhere: "set dpi --apply 800" gives the setting words {dpi, 800} with
    // apply on. --help counts only before the first setting word; after that it is kept as a
    // value.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" && setting.empty()) {
            std::printf("%s\n%s", kSetUsage, kSettingsHelp);
            return 0;
        }
        if (args[i] == "--apply") {
            apply = true;
        } else if (args[i] == "--profile") {
            if (i + 1 == args.size()) return UsageError("--profile needs an id");
            // The pre-increment consumes the id, so the loop does not take it as a setting word.
            profileId = ParseNumberArg(args[++i]);
            if (!profileId) return UsageError("invalid id '" + args[i] + "'");
        } else {
            setting.push_back(args[i]);
        }
    }
    if (setting.empty()) return UsageError("no setting given");

    if (!SetUpCore()) return 1;
    CProfileStore store(gVar.DataFolder);
    if (!OpenProfiles(store)) return 1;
    Profile* profile = ChosenProfile(store, profileId);
    if (profile == nullptr) return 1;

    CliMacroLibrary library;
    const MacroList& macros = library.Macros();
    const CProgramNameSources names(macros);

    // Changed on a copy: a refused setting, or one that cannot be stored, leaves the profile.
    Profile edited = *profile;
    const SettingOutcome outcome = ChangeSetting(edited, setting, {names, macros});
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "pexonctl: %s; nothing changed\n", outcome.error.c_str());
        return 1;
    }
    // A copy of the stored state, so memory matches the file again if storing fails.
    const Profile before = *profile;
    *profile = edited;
    if (!StoreProfiles(store)) {
        *profile = before;
        return 1;
    }
    std::printf("%s (profile %u \"%s\")\n", outcome.done.c_str(), profile->profileId,
                Utf16ToUtf8(ProfileName(*profile)).c_str());
    // A keyboard lighting change (APPLY_GENERAL) for a profile beyond the second in the list is
    // stored but is not on the keyboard.
    if (outcome.family == DeviceFamily::Keyboard && (outcome.applyFlags & APPLY_GENERAL) != 0 && !AmongFirstTwo(store, *profile)) {
        std::puts("the keyboard shows the lighting of the first two profiles of the list only: this one's stays in the file");
    }
    // Flushed so these lines come out before anything the apply prints.
    std::fflush(stdout);
    if (!apply) return 0;
    // A setting with no apply flags, or with no device family, has nothing to write even with
    // --apply.
    if (outcome.applyFlags == 0 || outcome.family == DeviceFamily::None) {
        std::puts("no device holds this setting: nothing to write");
        return 0;
    }
    ApplyRequest request;
    request.family = FamilyName(outcome.family);
    request.flags = outcome.applyFlags;
    // Exit code 1 when the apply reports a failure.
    return ApplyToDevices(store, *profile, macros, request) ? 0 : 1;
}

}  // namespace pexon::cli
