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

}  // namespace pexon
