/*
 * Checks DPI edits against the sensor that edits::MouseSensor reports, and stores them in the
 * profile's mouse block. Each setter first needs a sensor, then a level inside that sensor's level
 * count, then values that are among the sensor's DPI steps, and only then writes. Edits that may
 * touch several fields compare a copy of the whole mouse block through StoredIfChanged;
 * single-field edits compare the old value themselves. Every result names the mouse block and the
 * same apply flag.
 */
#include "profiles/edits/DpiEdits.h"

#include <algorithm>

#include "catalogue/Sensors.h"
#include "platform/Text.h"
#include "profiles/edits/EditSupport.h"

namespace pexon {
namespace {

using edits::DpiLevelCount;
using edits::MouseSensor;
using edits::StoredIfChanged;

constexpr uint32_t kDpiFlags = APPLY_GENERAL;

// The level's index, checked against the sensor; refused with the reason otherwise.
std::optional<EditResult> LevelRefusal(const SensorCfg& sensor, int level) {
    // Example: a sensor with 4 levels accepts 0 to 3, and a level of 4 is shown to the user as
    // '5'.
    const int count = DpiLevelCount(sensor);
    if (level >= 0 && level < count) return std::nullopt;
    return EditResult::Refused(FormatU16("invalid DPI level '%d': the mouse has levels 1 to %d", level + 1, count));
}

std::optional<EditResult> StepRefusal(const SensorCfg& sensor, int32_t dpi) {
    const SensorDpiTable* table = FindDpiTable(sensor.sensorId);
    if (table == nullptr || table->nDpi == 0) {
        return EditResult::Refused(FormatU16("the sensor 0x%04x has no DPI steps", sensor.sensorId));
    }
    // At most kMaxDpiSteps entries of the table are searched, whatever count it reports.
    const uint32_t steps = std::min<uint32_t>(table->nDpi, kMaxDpiSteps);
    // A value of 0 or below is refused even if the table holds it.
    if (dpi > 0 && std::find(table->dpi, table->dpi + steps, uint32_t(dpi)) != table->dpi + steps) return std::nullopt;
    return EditResult::Refused(FormatU16("the sensor 0x%04x has no DPI step '%d' (its steps run from %u to %u)",
                                         sensor.sensorId, dpi, table->dpi[0], table->dpi[steps - 1]));
}

EditResult OneValueOnly(const SensorCfg& sensor) {
    return EditResult::Refused(FormatU16("the sensor 0x%04x takes one DPI value for X and Y", sensor.sensorId));
}

}  // namespace

// Only these two sensor ids take X and Y apart; every other sensor is refused.
bool SeparateXyCapable(const SensorCfg& sensor) { return sensor.sensorId == 0x9800 || sensor.sensorId == 0x3360; }

EditResult SetDpiValue(Profile& profile, int level, int32_t x, std::optional<int32_t> y) {
    std::u16string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return EditResult::Refused(why);
    if (auto refused = LevelRefusal(*sensor, level)) return *refused;
    if (auto refused = StepRefusal(*sensor, x)) return *refused;
    if (y) {
        if (!SeparateXyCapable(*sensor)) return OneValueOnly(*sensor);
        if (auto refused = StepRefusal(*sensor, *y)) return *refused;
    }
    // The whole block is copied so that a change of xySeparate alone also counts.
    const ProfileMouse before = profile.ms;
    DpiLevel& d = profile.ms.dpi[level];
    d.x = x;
    d.y = y.value_or(x);
    // Different values set X and Y apart; equal values leave xySeparate as it was.
    if (d.x != d.y) profile.ms.xySeparate = 1;
    return StoredIfChanged(ProfileBlock::Mouse, kDpiFlags, before, profile.ms);
}

EditResult SetDpiLevelOn(Profile& profile, int level, bool bOn) {
    std::u16string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return EditResult::Refused(why);
    if (auto refused = LevelRefusal(*sensor, level)) return *refused;
    if (!bOn) {
        int othersOn = 0;
        // Counts the enabled levels other than this one among the sensor's levels; with none,
        // switching this one off is refused.
        for (int i = 0; i < DpiLevelCount(*sensor); ++i) othersOn += (profile.ms.dpi[i].disabled == 0 && i != level) ? 1 : 0;
        if (othersOn == 0) return EditResult::Refused(edits::LanguageText("tc_ms13", u"At least one DPI level must stay enabled."));
    }
    const int32_t before = profile.ms.dpi[level].disabled;
    profile.ms.dpi[level].disabled = bOn ? 0 : 1;
    return EditResult::Stored(ProfileBlock::Mouse, kDpiFlags, before != profile.ms.dpi[level].disabled);
}

EditResult SetDpiColour(Profile& profile, int level, ColorRef colour) {
    std::u16string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return EditResult::Refused(why);
    if (auto refused = LevelRefusal(*sensor, level)) return *refused;
    const ColorRef before = profile.ms.dpi[level].colour;
    profile.ms.dpi[level].colour = colour;
    return EditResult::Stored(ProfileBlock::Mouse, kDpiFlags, before != profile.ms.dpi[level].colour);
}

EditResult SetXySeparate(Profile& profile, bool bSeparate, std::optional<int> levelTakingX) {
    std::u16string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return EditResult::Refused(why);
    // Linking is allowed on any sensor; only separating needs a capable one.
    if (bSeparate && !SeparateXyCapable(*sensor)) return OneValueOnly(*sensor);
    const ProfileMouse before = profile.ms;
    profile.ms.xySeparate = bSeparate ? 1 : 0;
    // Linked levels show and send one value: X. The page links only the level being edited
    // (the others keep their Y until they are edited); nothing named links every level.
    if (!bSeparate && levelTakingX) {
        // A level out of range, such as -1, links no level but still clears xySeparate.
        if (*levelTakingX >= 0 && *levelTakingX < int(kProDpiLevels)) profile.ms.dpi[*levelTakingX].y = profile.ms.dpi[*levelTakingX].x;
    } else if (!bSeparate) {
        // Without a level given, every level is linked, including those past the sensor's level
        // count.
        for (DpiLevel& d : profile.ms.dpi) d.y = d.x;
    }
    return StoredIfChanged(ProfileBlock::Mouse, kDpiFlags, before, profile.ms);
}

}  // namespace pexon
