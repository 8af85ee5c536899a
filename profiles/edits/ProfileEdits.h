// A profile's own settings (its name and the program that makes it current, neither of which
// reaches a device) and the key mode a profile is edited in.
#pragma once

#include <string_view>

#include "profiles/Profile.h"
#include "profiles/edits/EditResult.h"

namespace pexon {

// The name the profile list shows: at most 19 characters, never empty (tc_msg21). A longer
// name is refused rather than cut, so the user never finds another name than the one given.
EditResult RenameProfile(Profile& profile, std::u16string_view name);
// The program whose start makes the profile current: at most 259 characters; empty for none.
EditResult LinkProgram(Profile& profile, std::u16string_view program);

// The key mode (from 0) the pages and pexonctl show and edit: the stored one while the
// current sensor has it, else the last mode the mouse has. Reads only.
int EffectiveKeyMode(const Profile& profile);

}  // namespace pexon
