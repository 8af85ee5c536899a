// The profiles as the program opens and stores them, with what went wrong said on standard
// error with the file and the system's reason.
#pragma once

#include <cstdint>
#include <optional>

namespace pexon {
class CProfileStore;
struct Profile;
}

namespace pexon::cli {

// What the main window does when it first opens: load pro.dct, make the first profiles of a
// fresh (or emptied) folder, pick the current one; first profiles are stored at once.
// False (after saying why) when they cannot be stored.
bool OpenProfiles(CProfileStore& store);

// The profile with that id, or the current one without an id; null (after saying why) when
// there is none.
Profile* ChosenProfile(const CProfileStore& store, std::optional<uint32_t> id);

// pro.dct, then curid.dct; false (after saying which file and why) when either fails.
bool StoreProfiles(const CProfileStore& store);

}  // namespace pexon::cli
