// One setting of a profile changed from the command line, checked against the catalogue the
// way the program's pages check it: a DPI step the sensor lacks, an effect or a control the
// device's lighting lacks, a button the mouse does not let go of, are refused and change
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/DeviceEvents.h"
#include "keys/NameSources.h"
#include "profiles/Profile.h"

namespace pexon {
class MacroList;
}

namespace pexon::cli {

struct SettingContext {
    const FunctionNameSources& names;
    const MacroList& macros;
};

struct SettingOutcome {
    std::string error;  // why nothing changed; empty when the setting was stored
    std::string done;   // what the profile holds now, in words
    DeviceFamily family = DeviceFamily::None;  // the device that holds the setting
    uint32_t applyFlags = 0;                   // what an apply must write for it (0: nothing)
};

// words[0] names the setting, the rest are its values (see kSettingsHelp).
SettingOutcome ChangeSetting(Profile& profile, const std::vector<std::string>& words, const SettingContext& context);

extern const char* const kSettingsHelp;

}  // namespace pexon::cli
