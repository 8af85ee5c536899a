// What the edit functions share and nobody else needs: the checks every mouse edit starts
// with, and the refusal of an index outside what the catalogue describes.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "catalogue/GlobalVars.h"
#include "profiles/edits/EditResult.h"

namespace pexon::edits {

// The mouse's current sensor, or null with why there is none.
const SensorCfg* MouseSensor(std::u16string& why);

// The DPI levels the current sensor has (at least one).
int DpiLevelCount(const SensorCfg& sensor);

// The language text of `key`; without one (no text.xml read) the English sentence, so that a
// refusal always says something and is never taken for a stored edit.
std::u16string LanguageText(const char* key, std::u16string_view english);

// "invalid key mode '4': the mouse has key modes 1 to 3"; indexes count from 0, the message
// from 1, as the user counts.
EditResult InvalidKeyMode(int mode, int count);

// A stored result whose bChanged says whether the bytes of `before` and `after` differ.
template <typename T>
EditResult StoredIfChanged(ProfileBlock block, uint32_t flags, const T& before, const T& after) {
    return EditResult::Stored(block, flags, std::memcmp(&before, &after, sizeof(T)) != 0);
}

}  // namespace pexon::edits
