/*
 * Builds factory settings for a profile record from the catalogue globals in gVar and makes new
 * profiles from them. CreateProfile zeroes a record, stamps the magic and a fresh id, then calls
 * LoadDefaults for each device family whose firmware value in gVar is nonzero, and finally sets
 * the name. LoadDefaults picks one of three loaders, and each loader first resets its whole block
 * to a value-initialised struct. Each loader clamps catalogue counts to the record's array sizes.
 * It logs and skips any catalogue entry that would index outside them.
 */
#include "profiles/ProfileDefaults.h"

#include <algorithm>
#include <new>

#include "app/Log.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/Keyboard.h"
#include "platform/TimeId.h"

namespace pexon {
namespace {

constexpr ColorRef kRed = MakeRgb(255, 0, 0);

// LedParam values 1 to 4 all 0 means "keep the built-in lighting".
bool HasLedParam(const uint32_t (&values)[kLedParamValues]) {
    return values[0] != 0 || values[1] != 0 || values[2] != 0 || values[3] != 0;
}

void LoadKeyboardDefaults(ProfileKeyboard& kb) {
    const KeyboardVars& cat = gVar.kb;
    kb = ProfileKeyboard{};
    std::copy_n(cat.keys, kProKbKeys, kb.keys);

    // A catalogue listing more effects than the record holds is cut to kProKbLedModes. Modes past
    // the count keep the zero values from the reset above.
    const size_t effects = std::min<size_t>(cat.EffectNum, kProKbLedModes);
    for (size_t i = 0; i < effects; ++i) {
        LedMode& mode = kb.ledModes[i];
        mode.speed = 4;
        mode.brightness = 4;
        mode.direction = 2;
        mode.colour[0] = kRed;
    }
    kb.group1Colour = kRed;
    kb.group3Colour = kRed;

    // Taking the smallest of the three counts keeps both the catalogue's GaoshouKey rows and the
    // record's group arrays in range.
    const size_t groups = std::min<size_t>({cat.GaoshouGroupNum, size_t(kGameGroups), kProGameGroups});
    // Every group in range is flagged, including those skipped below because their key list is all
    // zero.
    for (size_t g = 0; g < groups; ++g) kb.groupChanged[g] = 1;

    for (size_t g = 0; g < groups; ++g) {
        const uint8_t* keys = cat.GaoshouKey[g];
        if (std::all_of(keys, keys + kProKbKeys, [](uint8_t c) { return c == 0; })) continue;
        std::fill(std::begin(kb.groupColours[g]), std::end(kb.groupColours[g]), ColorRef(0));
        for (size_t l = 0; l < kProKbKeys; ++l) {
            const uint8_t code = keys[l];
            if (code == 0) continue;
            // A negative result means the code has no matrix position. Such a key is logged and
            // skipped instead of writing outside groupColours[g].
            const int matrix = MatrixIndexOfKey(code);
            if (matrix < 0 || size_t(matrix) >= kProGroupColours) {
                LogWrite("Error Value: GaoshouKey[%d][%d]=0x%x", int(g), int(l), code);
                continue;
            }
            const uint8_t colour = cat.GsColorIndex[g][l];
            if (colour >= kGameGroupColours) {
                // Seven group colours exist; a larger number would read past them.
                LogWrite("Error Value: GsColorIndex[%d][%d]=0x%x", int(g), int(l), colour);
                continue;
            }
            kb.groupColours[g][matrix] = cat.clrGaoshou[colour];
        }
    }
}

void LoadMouseDefaults(ProfileMouse& ms) {
    ms = ProfileMouse{};
    for (size_t mode = 0; mode < kProMsKeyModes; ++mode) {
        std::copy_n(gVar.ms.keyTable[mode], kProMsButtons, ms.keys[mode]);
    }

    // Without a current sensor section the levels and rates stay zero.
    if (const SensorCfg* sensor = gVar.pSensorCfg) {
        for (DpiLevel& level : ms.dpi) level.disabled = 1;
        // Clamping keeps a bad count in range: a negative levelCount gives no levels, and a count
        // above kProDpiLevels fills only the record's slots. Levels past the count keep the
        // disabled mark set just above.
        const size_t levels = size_t(std::clamp<int32_t>(sensor->levelCount, 0, int32_t(kProDpiLevels)));
        for (size_t i = 0; i < levels; ++i) {
            ms.dpi[i] = {sensor->defaultDpi[i], sensor->defaultDpi[i], sensor->defaultColour[i], 0};
        }
        ms.sensorId = sensor->sensorId;
        for (size_t mode = 0; mode < kProMsKeyModes; ++mode) ms.rate[mode] = uint32_t(sensor->defaultRate[mode]);
    }

    for (size_t i = 0; i < kProMsLedModes; ++i) {
        LedMode& mode = ms.ledModes[i];
        mode.speed = 2;
        mode.brightness = 0x85;
        std::copy_n(gVar.ms.LedOpt[i].colour, 7, mode.colour);
    }
    const uint32_t(&param)[kLedParamValues] = gVar.ms.LedParam;
    if (HasLedParam(param)) {
        // param[0] selects the mode to override. An out-of-range mode is only logged, so
        // curLedMode stays 0 and no mode changes.
        if (param[0] < kProMsLedModes) {
            ms.curLedMode = param[0];
            LedMode& mode = ms.ledModes[param[0]];
            mode.speed = param[1];
            mode.brightness = param[2];
            mode.direction = param[3];
            mode.option = param[4];
            mode.colourMask = param[5];
            mode.colourIndex = param[6];
            mode.extra = param[7];
        } else {
            LogWrite("Error Value: MS LedParam mode=%u", param[0]);
        }
    }
    ms.sysParams = {3, 550, 10, 1, 0};
}

void LoadPadDefaults(ProfilePad& pad) {
    static constexpr ColorRef kColours[7] = {
        MakeRgb(255, 0, 0),   MakeRgb(0, 0, 255),  MakeRgb(0, 255, 0),     MakeRgb(128, 0, 255),
        MakeRgb(250, 198, 3), MakeRgb(250, 3, 106), MakeRgb(255, 255, 255),
    };
    pad = ProfilePad{};
    for (LedMode& mode : pad.ledModes) {
        mode.speed = 2;
        mode.brightness = 256;
        mode.direction = 5;
        std::copy_n(kColours, 7, mode.colour);
        mode.colourMask = 0xFFFF;
    }
    const uint32_t(&param)[kLedParamValues] = gVar.pad.LedParam;
    if (HasLedParam(param)) {
        // Same rule as the mouse: an out-of-range mode index is logged and the pad keeps its
        // built-in lighting and curLedMode 0.
        if (param[0] < kProPadLedModes) {
            pad.curLedMode = param[0];
            LedMode& mode = pad.ledModes[param[0]];
            mode.speed = param[1];
            mode.brightness = param[2];
            mode.direction = param[3];
            mode.option = param[4];
        } else {
            LogWrite("Error Value: PAD LedParam mode=%u", param[0]);
        }
    }
}

}  // namespace

void LoadDefaults(Profile& profile, ProfileBlock block) {
    // There is no default case: a block value outside the three listed changes nothing.
    switch (block) {
        case ProfileBlock::Keyboard: LoadKeyboardDefaults(profile.kb); break;
        case ProfileBlock::Mouse: LoadMouseDefaults(profile.ms); break;
        case ProfileBlock::Pad: LoadPadDefaults(profile.pad); break;
    }
}

std::unique_ptr<Profile> CreateProfile(std::u16string_view name) {
    std::unique_ptr<Profile> profile;
    try {
        // Only allocation failure is caught and turned into a null result. Callers must check for
        // null rather than expect an exception.
        profile = std::make_unique<Profile>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    profile->dwMagicNumber = kProfileMagic;
    profile->profileId = NewTimeId();
    // A family whose firmware value is 0 keeps its all-zero block.
    if (gVar.KbFw != 0) LoadDefaults(*profile, ProfileBlock::Keyboard);
    if (gVar.MsFw != 0) LoadDefaults(*profile, ProfileBlock::Mouse);
    if (gVar.PadFw != 0) LoadDefaults(*profile, ProfileBlock::Pad);
    SetProfileName(*profile, name);
    return profile;
}

}  // namespace pexon
