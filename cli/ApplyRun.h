// Writing a profile into the devices from the command line, through the same drivers, models
// and apply path as the program's workers, one family after another on this thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pexon {
class CProfileStore;
class MacroList;
struct Profile;
}

namespace pexon::cli {

struct ApplyRequest {
    std::string family = "all";      // mouse, keyboard, pad or all
    std::optional<uint32_t> flags;   // default: everything the family has
    bool keepDesktop = false;        // leave the desktop's pointer settings alone
};

// All apply flags a family knows (keys, general, ledmatrix, system).
constexpr uint32_t kKnownApplyFlags = 0xF;

// Applies `profile` to each configured family the request names. Prints "FAMILY: applied" to
// standard output for each success and what went wrong to standard error otherwise (not
// connected, connected but not answering, failed). Returns true when every apply succeeded;
// false also when the catalogue configures none of the families asked for.
bool ApplyToDevices(const CProfileStore& store, const Profile& profile, const MacroList& macros, const ApplyRequest& request);

}  // namespace pexon::cli
