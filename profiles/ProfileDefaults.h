// New profiles and the factory settings of each device block, taken from the catalogue.
#pragma once

#include <memory>
#include <string_view>

#include "profiles/Profile.h"

namespace pexon {

enum class ProfileBlock { Keyboard, Mouse, Pad };

// Clears one device block of the record and fills it with the catalogue's defaults (gVar):
// the default key tables, lighting, game-group colours, DPI levels of the current sensor,
// report rates and Windows mouse settings. Catalogue values that would point outside the
// record (a lighting mode or colour number out of range, a key without a matrix position)
// are logged and left out.
void LoadDefaults(Profile& profile, ProfileBlock block);

// A zeroed record with the magic, a new id, the defaults of every configured device family
// and the name cut to 19 characters; null when memory runs out.
std::unique_ptr<Profile> CreateProfile(std::u16string_view name);

}  // namespace pexon
