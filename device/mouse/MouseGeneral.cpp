/*
 * Encodes DPI levels and lighting into the general-data report in place, reads the sensor number
 * back and checks the identity bytes. EncodeDpi lays out the level bytes by DPI form: forms A and
 * B mark a disabled level in bit 7 of its byte, and form C uses a separate mask. Only form A
 * writes the rate and the reset default level. EncodeLighting packs the effect, the masked
 * colours, the effect's flag, the per-level colour codes and the variant's extra byte.
 */
#include "device/mouse/MouseGeneral.h"

#include <algorithm>

#include "app/Log.h"
#include "catalogue/Sensors.h"

namespace pexon {
namespace {

// Each function keeps the other nibble. For example, byte 0x35 with value 2 becomes 0x25 in
// HighNibble and 0x32 in LowNibble.
uint8_t HighNibble(uint8_t byte, uint32_t value) { return uint8_t((byte & 0x0F) | ((value & 0x0F) << 4)); }
uint8_t LowNibble(uint8_t byte, uint32_t value) { return uint8_t((byte & 0xF0) | (value & 0x0F)); }

// Form A and B use bit 7 of the code byte for "level off".
uint8_t LevelByte(uint8_t code, bool disabled, DpiForm form) {
    // Form C sends the step code unchanged; its disabled levels go in the mask written at
    // kGdDisabledMask.
    if (form == DpiForm::C) return code;
    return uint8_t((code & 0x7F) | (disabled ? 0x80 : 0x00));
}

uint8_t StepCode(uint32_t sensorId, int32_t dpi) {
    // A DPI of zero or below gives code 0 without looking at the step table.
    return dpi > 0 ? StepCodeOf(sensorId, uint32_t(dpi)) : 0;
}

int SensorLevelCount(const SensorCfg* sensor, int limit) {
    // A null sensor gives 0 levels; otherwise the count is clamped to 0..limit.
    return sensor ? std::clamp<int>(sensor->levelCount, 0, limit) : 0;
}

// Effect 2's parameter comes from word 1 in steps of 16 starting at 5.
uint8_t Effect2Parameter(uint32_t word1) {
    // For example, 5 gives 1, 21 gives 2 and 117 gives 8; 6, 0 or 200 give 9.
    if (word1 >= 5 && word1 <= 117 && (word1 - 5) % 16 == 0) return uint8_t((word1 - 5) / 16 + 1);
    return 9;
}

}  // namespace

void EncodeDpi(GeneralData& data, const ProfileMouse& ms, const MouseVariant& variant, const DpiContext& context) {
    const DpiForm form = variant.dpiForm;
    const bool xy = ms.xySeparate != 0;

    if (form == DpiForm::A) {
        // The default level is 0-based and is stored 1-based in the high nibble; a negative
        // default leaves the byte alone.
        if (context.resetPending && context.sensor && context.sensor->defaultLevel >= 0) {
            data[kGdLevel] = HighNibble(data[kGdLevel], uint32_t(context.sensor->defaultLevel + 1));
        }
        const uint8_t rate = RateCodeOf(ms.rate[0]);
        // A rate with no code (RateCodeOf gives 0) falls back to code 3.
        data[kGdRate] = HighNibble(data[kGdRate], rate != 0 ? rate : 3);
    }
    // The whole DPI range is cleared first, so slots past the variant's levels read as disabled
    // (0x80) in forms A and B and as 0 in form C.
    std::fill(data.begin() + kGdDpiFirst, data.begin() + kGdDpiLast + 1, form == DpiForm::C ? 0x00 : 0x80);

    size_t at = kGdDpiFirst;
    int enabled = 0;
    // With X/Y separate, each level takes two bytes (X, then Y); otherwise it takes one.
    for (int i = 0; i < variant.dpiLevels; ++i) {
        const DpiLevel& level = ms.dpi[i];
        const bool disabled = level.disabled != 0;
        if (!disabled) ++enabled;
        data[at++] = LevelByte(StepCode(context.sensorId, level.x), disabled, form);
        if (xy) data[at++] = LevelByte(StepCode(context.sensorId, level.y), disabled, form);
    }

    // For example, four sensor levels with levels 0 and 2 disabled give mask 0x05 and 2 enabled.
    if (form == DpiForm::C) {
        // This firmware counts and masks only the levels the sensor section offers.
        const int levels = SensorLevelCount(context.sensor, variant.dpiLevels);
        enabled = 0;
        uint8_t mask = 0;
        for (int i = 0; i < levels; ++i) {
            if (ms.dpi[i].disabled != 0) mask = uint8_t(mask | (1u << i));
            else ++enabled;
        }
        data[kGdDisabledMask] = mask;
    }
    // The enabled count goes in the low nibble of the level byte, next to the default level
    // written above.
    data[kGdLevel] = LowNibble(data[kGdLevel], uint32_t(enabled));
    // The high nibble of this byte holds the sensor number that SensorOfGeneralData reads.
    data[kGdSensor] = LowNibble(data[kGdSensor], xy ? 1 : 0);
}

// Only these eight exact values have codes. Any other value is logged and gets the same code as
// 0x000000.
uint8_t DpiColourCode(ColorRef colour) {
    switch (colour) {
        case 0x000000: return 0;
        case 0x0000FF: return 1;
        case 0x00FF00: return 2;
        case 0xFF0000: return 3;
        case 0xFFFF00: return 4;
        case 0x00FFFF: return 5;
        case 0xFF00FF: return 6;
        case 0xFFFFFF: return 7;
        default:
            LogWrite("Get wrong color(%06x)", colour);
            return 0;
    }
}

bool EncodeLighting(GeneralData& data, const ProfileMouse& ms, const MouseVariant& variant) {
    // Returns before writing anything, so the report's lighting bytes stay as the mouse sent them.
    if (ms.curLedMode >= kProMsLedModes) {
        LogWrite("Mouse lighting mode %u does not exist, lighting left as it is", ms.curLedMode);
        return false;
    }
    const LedMode& mode = ms.ledModes[ms.curLedMode];
    // Mode 11 sends effect 0 and other modes send index + 1; for example, mode 2 sends effect 3.
    const uint32_t effect = ms.curLedMode == 11 ? 0 : ms.curLedMode + 1;
    // Effect 2 takes its parameter from the brightness word, so brightness 37 gives 3; every other
    // effect takes the low nibble of the speed.
    const uint8_t parameter = effect == 2 ? Effect2Parameter(mode.brightness) : uint8_t(mode.speed & 0x0F);
    data[kGdEffect] = uint8_t(effect << 4 | parameter);

    // The words from colour 0 on, read as the record lays them out: a set eighth bit (only the
    // variant with room for eight colours looks at it) sends the mask word itself.
    const uint32_t words[8] = {mode.colour[0], mode.colour[1], mode.colour[2], mode.colour[3],
                               mode.colour[4], mode.colour[5], mode.colour[6], mode.colourMask};
    const size_t colourBytes = size_t(variant.colourBits) * 3;
    // The colour area is cleared for the variant's full size. The colours whose mask bits are set
    // are then packed without gaps: mask 0b101 puts colour 0 and then colour 2 in the first six
    // bytes, with count 2.
    std::fill_n(data.begin() + kGdColours, colourBytes, uint8_t(0));
    size_t at = kGdColours;
    uint32_t count = 0;
    for (int n = 0; n < variant.colourBits; ++n) {
        if ((mode.colourMask >> n & 1) == 0) continue;
        data[at++] = RedOf(words[n]);
        data[at++] = GreenOf(words[n]);
        data[at++] = BlueOf(words[n]);
        ++count;
    }

    uint8_t flag = 0;
    // Effect 3 sends the colour count. Effects 1 and 9 send 0x80 when the direction is 3. Effect 8
    // sends 0x80 when the option is on and the count otherwise. All other effects send 0.
    switch (effect) {
        case 3: flag = uint8_t(count); break;
        case 1:
        case 9: flag = mode.direction == 3 ? 0x80 : 0; break;
        case 8: flag = mode.option != 0 ? 0x80 : uint8_t(count); break;
        default: break;
    }
    data[kGdColourFlag] = flag;

    // Each DPI level the variant shows in colour gets one colour code.
    for (int i = 0; i < variant.dpiColourLevels; ++i) data[kGdDpiColours + size_t(i)] = DpiColourCode(ms.dpi[i].colour);
    // On std variants, the eight-colour variant sends 0 when the extra light is on and 2 when it
    // is off. Non-std variants send 0x20 with bit 0 set by the extra light.
    if (variant.std) {
        if (variant.colourBits == 8) data[kGdStd2Extra] = ms.extraLight != 0 ? 0 : 2;
        data[kGdStdZero] = 0;
    } else {
        data[kGdAjExtra] = uint8_t(0x20 | (ms.extraLight != 0 ? 1 : 0));
    }
    return true;
}

// The sensor number sits in the high nibble of the sensor byte and is passed to GetSenosr.
uint32_t SensorOfGeneralData(const GeneralData& data) { return GetSenosr(data[kGdSensor] >> 4); }

bool IdentityMatches(const GeneralData& data, const uint8_t (&psd)[kMousePsdBytes], int msFw) {
    // Only the first four PSD bytes decide whether PSD is unset; the remaining bytes do not
    // matter.
    if (psd[0] == 0 && psd[1] == 0 && psd[2] == 0 && psd[3] == 0) return true;
    // Firmware 9 compares only the first five PSD bytes, against the identity starting one byte
    // later.
    if (msFw == 9) return std::equal(psd, psd + 5, data.begin() + kGdIdentity + 1);
    return std::equal(psd, psd + kMousePsdBytes, data.begin() + kGdIdentity);
}

}  // namespace pexon
