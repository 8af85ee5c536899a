#include "profiles/Profile.h"

#include <algorithm>
#include <span>

namespace pexon {
namespace {

// Text up to the first zero, at most `limit` units, never beyond the field.
std::u16string FieldText(std::span<const char16_t> field, size_t limit) {
    const size_t bound = std::min(field.size(), limit);
    const auto end = std::find(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(bound), u'\0');
    return {field.begin(), end};
}

// Stores at most size - 1 units and zero-fills the rest, so the field is always terminated.
void SetFieldText(std::span<char16_t> field, std::u16string_view text) {
    size_t n = std::min(text.size(), field.size() - 1);
    // Never keep half of a surrogate pair when the text is cut.
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF) --n;
    std::copy_n(text.begin(), n, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), u'\0');
}

}  // namespace

std::u16string ProfileName(const Profile& profile) { return FieldText(profile.name, kProfileNameUnits - 1); }

void SetProfileName(Profile& profile, std::u16string_view name) { SetFieldText(profile.name, name); }

std::u16string LinkedProgram(const Profile& profile) {
    return FieldText(profile.linkedProgram, kLinkedProgramUnits - 1);
}

void SetLinkedProgram(Profile& profile, std::u16string_view program) {
    SetFieldText(profile.linkedProgram, program);
}

}  // namespace pexon
