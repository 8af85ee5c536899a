/*
 * Reads the MS section into gVar.ms: USB identity and switches, the LED option sets, LED
 * parameters, the DPI lock menu and the identity bytes, then every SENSOR_n section, and last
 * makes the configured sensor current. The lock menu is read before the sensor sections because
 * ReadDpiSteps checks its steps against each sensor, and the current sensor is chosen only after
 * all sections exist so FindSensorCfg can find it.
 */
#include <algorithm>
#include <iterator>

#include "catalogue/GlobalVars.h"
#include "catalogue/Readers.h"
#include "catalogue/Sensors.h"
#include "catalogue/ValueSyntax.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {
namespace {

constexpr const char* kMs = "MS";
// LedOpt: five switches and seven colours of three numbers each.
constexpr int kLedOptValues = 5 + 3 * kLedOptionColours;

// Each mode gets its five switch values from its row of kSwitches; the first twelve modes also get
// the seven preset colours, the rest keep zeroed colours.
void SetBuiltInLedOptions(LedOption (&modes)[kMouseLedModes]) {
    static constexpr uint32_t kSwitches[kMouseLedModes][5] = {
        {1, 0, 1, 0, 0}, {0, 1, 0, 0, 1}, {1, 0, 0, 0, 7}, {1, 0, 0, 0, 0}, {1, 0, 0, 0, 0},
        {0, 0, 0, 0, 7}, {0, 0, 0, 0, 2}, {1, 0, 0, 1, 7}, {1, 0, 1, 0, 0}, {1, 0, 0, 0, 0},
        {1, 0, 0, 0, 0}, {1, 1, 0, 1, 1}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    };
    static constexpr ColorRef kPresets[kLedOptionColours] = {
        MakeRgb(255, 0, 0),   MakeRgb(0, 0, 255),   MakeRgb(0, 255, 0),  MakeRgb(128, 0, 255),
        MakeRgb(250, 198, 3), MakeRgb(250, 3, 106), MakeRgb(250, 0, 250),
    };
    // Modes 13 to 15 have no preset colours.
    constexpr int kModesWithPresets = 12;
    for (int m = 0; m < kMouseLedModes; ++m) {
        LedOption& o = modes[m];
        o = LedOption{kSwitches[m][0], kSwitches[m][1], kSwitches[m][2], kSwitches[m][3], kSwitches[m][4], {}};
        if (m < kModesWithPresets) std::copy(std::begin(kPresets), std::end(kPresets), std::begin(o.colour));
    }
}

void ReadLedOption(const IniFile& cfg, int n, LedOption& o) {
    const std::u16string text = cfg.GetString(kMs, FormatUtf8("LedOpt%d", n), u"", kDefaultBufferSize);
    // A missing LedOptN keeps that mode's built-in values.
    if (text.empty()) return;
    uint8_t v[kLedOptValues] = {};
    const int count = ReadByteList(10, v, kLedOptValues, text);
    // Once the value is given, all five switches are replaced; any not listed become 0.
    o.speed = v[0];
    o.brightness = v[1];
    o.direction = v[2];
    o.colourCycle = v[3];
    o.colourCount = v[4];
    // Colours change only when the list goes beyond the switches; colours not listed then become
    // black, not the presets.
    if (count > 5) {
        for (int c = 0; c < kLedOptionColours; ++c) o.colour[c] = MakeRgb(v[5 + 3 * c], v[6 + 3 * c], v[7 + 3 * c]);
    }
}

}  // namespace

void ReadMouse(const IniFile& cfg) {
    MouseVars& ms = gVar.ms;
    ms.VID = uint16_t(cfg.GetInt(kMs, "VID", 0));
    ms.PID = uint16_t(cfg.GetInt(kMs, "PID", 0));
    ms.USBString = cfg.GetString(kMs, "USBString", u"", kCatalogueStringBuffer);
    ms.Pop = uint16_t(cfg.GetInt(kMs, "Pop", 0));
    ms.LedMask = cfg.GetInt(kMs, "LedMask", 0);
    ms.ShowEffect = cfg.GetInt(kMs, "ShowEffect", 0);
    ms.ShowDpiColor = cfg.GetInt(kMs, "ShowDpiColor", 1);
    ms.ShowDpiCheck = cfg.GetInt(kMs, "ShowDpiCheck", 1);
    ms.AutoSw = cfg.GetInt(kMs, "AutoSw", 0);
    ms.RgbSW = cfg.GetInt(kMs, "RgbSW", 0);
    ms.PopByte1 = cfg.GetInt(kMs, "PopByte1", 0);

    SetBuiltInLedOptions(ms.LedOpt);
    // LedOpt1 fills index 0, LedOpt2 index 1, and so on.
    for (int n = 1; n <= kMouseLedModes; ++n) ReadLedOption(cfg, n, ms.LedOpt[n - 1]);

    // LED parameters are hexadecimal, as with the pad.
    ReadList(16, ms.LedParam, kLedParamValues, cfg.GetString(kMs, "LedParam", u"", kDefaultBufferSize));

    const std::u16string snip = cfg.GetString(kMs, "SnipMenu", u"", kPointBufferSize);
    if (!snip.empty()) {
        const int given = ReadByteList(10, ms.SnipMenu, kSnipMenuBytes, snip);
        if (ms.SnipMenu[1] > kMaxDpiLockMenus) {
            PlainBox(u"Error", u"Dpi lock menus > 15");
            ms.SnipMenu[1] = kMaxDpiLockMenus;
        }
        // The count never reaches past the step numbers listed after it: the bytes there are
        // zeros, which would offer the first step again and again.
        ms.SnipMenu[1] = uint8_t(std::min<int>(ms.SnipMenu[1], std::max(given - 2, 0)));
    }

    const std::u16string psd = cfg.GetString(kMs, "PSD", u"", kDefaultBufferSize);
    if (!psd.empty()) {
        // The first pass only counts the pieces; the bytes are copied only when the count is
        // exactly kMousePsdBytes.
        if (ReadByteList(16, nullptr, kAllPieces, psd) == kMousePsdBytes) {
            ReadByteList(16, ms.PSD, kMousePsdBytes, psd);
        } else {
            // A cleared identity turns the identity comparison off.
            PlainBox(u"Error", u"Psd value error");
            std::fill(std::begin(ms.PSD), std::end(ms.PSD), uint8_t(0));
        }
    }

    // The current sensor defaults to 0x3050; set_cur_sensor reports an id no section defines.
    ms.Sensor = cfg.GetInt(kMs, "Sensor", 0x3050);
    for (int n = 1; n <= kSensorSlots; ++n) ReadSensorSection(cfg, n);
    set_cur_sensor(uint32_t(ms.Sensor));
}

}  // namespace pexon
