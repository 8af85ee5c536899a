/*
 * Sets the mouse's report rate for one key mode, after checking it against the rate list of the
 * current sensor. The sensor is fetched first because both the number of key modes and the allowed
 * rates come from it. A missing sensor refuses the edit with the reason MouseSensor wrote. A
 * stored rate marks the mouse block with APPLY_GENERAL.
 */
#include "profiles/edits/RateEdits.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/Text.h"
#include "profiles/edits/EditSupport.h"
#include "profiles/edits/KeyMode.h"

namespace pexon {

EditResult SetReportRate(Profile& profile, int mode, int32_t rateCode) {
    std::u16string why;
    const SensorCfg* sensor = edits::MouseSensor(why);
    if (!sensor) return EditResult::Refused(why);
    const int modes = KeyModeCount(sensor);
    // The range comes from the sensor: with 2 modes, only 0 and 1 pass. It must hold before
    // profile.ms.rate is indexed.
    if (mode < 0 || mode >= modes) return edits::InvalidKeyMode(mode, modes);
    // A free slot of the sensor's rate list (0) is no rate.
    const bool bOffered = rateCode != 0 && std::find(std::begin(sensor->rateCode), std::end(sensor->rateCode), rateCode) !=
                                               std::end(sensor->rateCode);
    // The refusal lists each nonzero code in hex, separated by commas. For example, slots holding
    // 0x500, 0x1000 and 0 read "500, 1000".
    if (!bOffered) {
        std::string offered;
        for (const int32_t code : sensor->rateCode) {
            if (code != 0) offered += FormatUtf8("%s%x", offered.empty() ? "" : ", ", unsigned(code));
        }
        return EditResult::Refused(
            FormatU16("invalid report rate '%x': the mouse offers %s Hz", unsigned(rateCode), offered.c_str()));
    }
    // The old rate is kept so the result can report whether the stored rate moved.
    const uint32_t before = profile.ms.rate[mode];
    profile.ms.rate[mode] = uint32_t(rateCode);
    return EditResult::Stored(ProfileBlock::Mouse, APPLY_GENERAL, before != profile.ms.rate[mode]);
}

}  // namespace pexon
