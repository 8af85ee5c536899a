/*
 * Checks and stores a profile's name and its linked program, neither of which goes to a device.
 * Each edit refuses bad input before it writes anything. It then compares the old value with the
 * new one, and returns EditResult::Stored with no block and no apply flags, plus whether the value
 * really changed.
 */
#include "profiles/edits/ProfileEdits.h"

#include <algorithm>

#include "catalogue/GlobalVars.h"
#include "platform/Text.h"
#include "profiles/edits/EditSupport.h"

namespace pexon {

EditResult RenameProfile(Profile& profile, std::u16string_view name) {
    if (name.empty()) return EditResult::Refused(edits::LanguageText("tc_msg21", u"A profile name cannot be empty."));
    // Sizes are UTF-16 units, so a character outside the Basic Multilingual Plane counts twice.
    // The limit is kProfileNameUnits - 1, so a name of exactly that length is accepted.
    if (name.size() >= kProfileNameUnits) {
        return EditResult::Refused(FormatU16("a profile name holds at most %zu characters", kProfileNameUnits - 1));
    }
    // The comparison has to come before the store, because afterwards the two values are always
    // equal. It lets the caller tell a repeat of the same name from a real edit.
    const bool bChanged = ProfileName(profile) != name;
    SetProfileName(profile, name);
    return EditResult::Stored(std::nullopt, 0, bChanged);
}

EditResult LinkProgram(Profile& profile, std::u16string_view program) {
    // There is no empty check here, because an empty program name is allowed and means no linked
    // program.
    if (program.size() >= kLinkedProgramUnits) {
        return EditResult::Refused(FormatU16("a program name holds at most %zu characters", kLinkedProgramUnits - 1));
    }
    const bool bChanged = LinkedProgram(profile) != program;
    SetLinkedProgram(profile, program);
    return EditResult::Stored(std::nullopt, 0, bChanged);
}

}  // namespace pexon
