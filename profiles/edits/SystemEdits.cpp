/*
 * Checks each desktop mouse setting against the values the header lists, then stores it in
 * profile.ms.sysParams. Pointer speed and double-click time must be members of their step arrays.
 * Wheel lines must be in range or be the one-screen marker, and precision is stored as 1 or 0.
 * Each accepted value goes through StoreValue, which marks the mouse block with APPLY_SYSTEM and
 * reports whether the value differed.
 */
#include "profiles/edits/SystemEdits.h"

#include <algorithm>
#include <string>

#include "platform/Text.h"

namespace pexon {
namespace {

// Joins the values for a refusal message, with a separator before every value but the first: {200,
// 270} gives "200, 270".
template <size_t N>
std::string Listed(const std::array<int32_t, N>& values) {
    std::string text;
    for (const int32_t v : values) text += FormatUtf8("%s%d", text.empty() ? "" : ", ", v);
    return text;
}

// The comparison comes first so the result tells an unchanged value from a real edit. The write
// happens either way.
EditResult StoreValue(int32_t& field, int32_t value) {
    const bool bChanged = field != value;
    field = value;
    return EditResult::Stored(ProfileBlock::Mouse, APPLY_SYSTEM, bChanged);
}

}  // namespace

EditResult SetPointerSpeed(Profile& profile, int32_t speed) {
    if (std::ranges::find(kPointerSpeedSteps, speed) == kPointerSpeedSteps.end()) {
        return EditResult::Refused(
            FormatU16("invalid pointer speed %d: one of %s", speed, Listed(kPointerSpeedSteps).c_str()));
    }
    return StoreValue(profile.ms.sysParams.pointerSpeed, speed);
}

EditResult SetPointerPrecision(Profile& profile, bool bOn) { return StoreValue(profile.ms.sysParams.pointerPrecision, bOn ? 1 : 0); }

EditResult SetWheelLines(Profile& profile, int32_t lines) {
    // kWheelOneScreen is -1, outside 1..kMaxWheelLines, so it is let through by name before the
    // range check. Values such as 0, 11 and -2 are refused.
    if (lines != kWheelOneScreen && (lines < 1 || lines > kMaxWheelLines)) {
        return EditResult::Refused(
            FormatU16("invalid wheel lines %d: 1 to %d, or one screen per notch", lines, int(kMaxWheelLines)));
    }
    return StoreValue(profile.ms.sysParams.wheelLines, lines);
}

EditResult SetDoubleClickTime(Profile& profile, int32_t milliseconds) {
    if (std::ranges::find(kDoubleClickSteps, milliseconds) == kDoubleClickSteps.end()) {
        return EditResult::Refused(FormatU16("invalid double-click time %d ms: one of %s ms", milliseconds,
                                             Listed(kDoubleClickSteps).c_str()));
    }
    return StoreValue(profile.ms.sysParams.doubleClickTime, milliseconds);
}

}  // namespace pexon
