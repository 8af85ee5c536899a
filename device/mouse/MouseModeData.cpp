/*
 * Fills the mode-data report: byte 0 carries the key mode number 1..3 and bytes 1..3 the rate
 * codes. A reset also fills bytes 4..7.
 */
#include "device/mouse/MouseModeData.h"

#include "app/Log.h"

namespace pexon {

void FillModeData(uint8_t (&mode)[kMouseModeBytes], int modeIndex, const uint32_t* rates, bool reset,
                  const SensorCfg* sensor) {
    if (modeIndex < 0 || modeIndex > 2) {
        LogWrite("Key mode %d does not exist, key mode 1 sent", modeIndex);
        modeIndex = 0;
    }
    mode[0] = uint8_t(modeIndex + 1);
    for (size_t i = 0; i < 3; ++i) mode[1 + i] = rates ? RateCodeOf(rates[i]) : 0;
    if (reset) {
        const int32_t level = sensor ? sensor->defaultLevel : -1;
        // With no sensor, or a negative default, the level byte is 2. A defaultLevel of 2 gives 3.
        mode[4] = uint8_t(level >= 0 ? level + 1 : 2);
        mode[5] = 3;
        mode[6] = 1;
        mode[7] = 0;
    }
}

}  // namespace pexon
