// The text a button or key shows for the function assigned to it.
#pragma once

#include <string>

#include "keys/KeyEntry.h"
#include "keys/NameSources.h"

namespace pexon {

// Macros by "<macro text> - <name>" (empty when the macro no longer exists), key combinations
// by their long name ("Fn" for the Fn key alone), everything else by its value whatever the
// kind; a value without a name gives empty text.
std::u16string FunctionName(const KeyEntry& entry, const FunctionNameSources& sources);

}  // namespace pexon
