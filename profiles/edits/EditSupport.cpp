/*
 * Implements the shared mouse checks: the catalogue's current sensor with a reason when absent, a
 * bounded DPI level count, an English fallback for missing language text, and the wording of a
 * key-mode refusal.
 */
#include "profiles/edits/EditSupport.h"

#include <algorithm>

#include "app/TextTable.h"
#include "platform/Text.h"

namespace pexon::edits {

const SensorCfg* MouseSensor(std::u16string& why) {
    if (gVar.MsFw == 0) {
        why = u"the catalogue configures no mouse";
        return nullptr;
    }
    // A configured mouse without a sensor also returns null, now with a reason, so callers must
    // test the pointer.
    if (gVar.pSensorCfg == nullptr) why = u"the catalogue names no current sensor for the mouse";
    return gVar.pSensorCfg;
}


// Example: a sensor naming 0 levels yields 1, one naming more than kDpiLevels yields kDpiLevels.
int DpiLevelCount(const SensorCfg& sensor) { return std::clamp(sensor.levelCount, 1, kDpiLevels); }

std::u16string LanguageText(const char* key, std::u16string_view english) {
    const std::u16string& text = Text(key);
    return text.empty() ? std::u16string(english) : text;
}

EditResult InvalidKeyMode(int mode, int count) {
    return EditResult::Refused(FormatU16("invalid key mode '%d': the mouse has key modes 1 to %d", mode + 1, count));
}

}  // namespace pexon::edits
