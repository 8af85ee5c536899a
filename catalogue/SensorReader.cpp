#include <algorithm>
#include <iterator>
#include <string>

#include "catalogue/GlobalVars.h"
#include "catalogue/Readers.h"
#include "catalogue/Sensors.h"
#include "catalogue/ValueSyntax.h"
#include "platform/PlainBox.h"
#include "platform/Text.h"

namespace pexon {
namespace {

// Buffer sizes of the DPI step lists and their device codes.
constexpr size_t kDpiSetBuffer = 780;
constexpr size_t kDpiCodeBuffer = 520;
// DM, DC: levels and their three colour components.
constexpr int kColourValues = 3 * kDpiLevels;


// The codes of a DPI step list ("DPIHW" or "DPILK"): from the key when it is given, else the
// step numbers 1, 2, ...
void ReadStepCodes(const IniFile& cfg, const std::string& section, const char* key, uint8_t* codes,
                   uint32_t nDpi, const char16_t* mismatch) {
    const std::u16string text = cfg.GetString(section, key, u"", kDpiCodeBuffer);
    if (text.empty()) {
        for (uint32_t i = 0; i < nDpi; ++i) codes[i] = uint8_t(i + 1);
        return;
    }
    std::fill(codes, codes + kMaxDpiSteps, uint8_t(0));
    const int n = ReadByteList(10, codes, kMaxDpiSteps, text);
    if (uint32_t(n) != nDpi) PlainBox(u"Warning", mismatch);
}

void ReadDpiSteps(const IniFile& cfg, const std::string& section, SensorDpiTable& table) {
    const std::u16string steps = cfg.GetString(section, "DPISET", u"", kDpiSetBuffer);
    if (!steps.empty()) {
        uint32_t dpi[kMaxDpiSteps] = {};
        const int n = ReadList(10, dpi, kMaxDpiSteps, steps);
        // A list without a single number would leave the sensor without steps; keep the
        // steps it has instead.
        if (n > 0) {
            std::copy(std::begin(dpi), std::end(dpi), std::begin(table.dpi));
            table.nDpi = uint32_t(n);
        }
    }
    ReadStepCodes(cfg, section, "DPIHW", table.stepCode, table.nDpi, u"DPISET Num != DPIHW Num");
    if (gVar.ms.SnipMenu[0] != 0) {
        ReadStepCodes(cfg, section, "DPILK", table.lockCode, table.nDpi, u"DPISET Num != DPILK Num");
        // The menu then offers the sensor's last step in place of one it does not have.
        for (int i = 0; i < gVar.ms.SnipMenu[1]; ++i) {
            const int step = gVar.ms.SnipMenu[2 + i];
            if (uint32_t(step) >= table.nDpi) {
                PlainBox(u"Warning", FormatU16("Dpi lock menu step %d > steps of %s", step, section.c_str()));
            }
        }
    }
}

void ReadDefaultLevels(const IniFile& cfg, const std::string& section, SensorCfg& s) {
    uint32_t dpi[kDpiLevels] = {};
    const std::u16string text = cfg.GetString(section, "DPI", u"", kDefaultBufferSize);
    const int n = ReadList(10, dpi, kDpiLevels, text);
    if (n == s.levelCount) {
        for (int i = 0; i < kDpiLevels; ++i) s.defaultDpi[i] = int32_t(dpi[i]);
    } else {
        if (n > 0) PlainBox(u"Warning", u"DPI != DM.");
        if (const auto levels = BuiltInDefaultLevels(s.sensorId)) std::copy(levels->begin(), levels->end(), s.defaultDpi);
    }

    if (const SensorDpiTable* table = FindDpiTable(s.sensorId)) {
        const uint32_t nDpi = std::min<uint32_t>(table->nDpi, kMaxDpiSteps);
        for (int i = 0; i < std::min(s.levelCount, kDpiLevels); ++i) {
            const uint32_t value = uint32_t(s.defaultDpi[i]);
            if (std::find(table->dpi, table->dpi + nDpi, value) == table->dpi + nDpi) {
                PlainBox(u"Warning", FormatU16("Wrong default dpi value: %d", s.defaultDpi[i]));
            }
        }
    }

    for (int i = 0; i < kDpiLevels; ++i) s.defaultColour[i] = BuiltInLevelColour(i);
    uint8_t rgb[kColourValues] = {};
    const int c = ReadByteList(10, rgb, kColourValues, cfg.GetString(section, "DC", u"", kDefaultBufferSize));
    if (s.levelCount > 0 && c == 3 * s.levelCount) {
        for (int i = 0; i < s.levelCount; ++i) s.defaultColour[i] = MakeRgb(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
}

// One "K<button>_<mode>" value: kind, code, param, index in hexadecimal. False when the value
// does not hold exactly four numbers.
bool ApplyMouseKey(std::u16string_view text, KeyEntry& e) {
    if (ReadList(16, nullptr, kAllPieces, text) != 4) return false;
    uint32_t v[4] = {};
    ReadList(16, v, 4, text);
    const uint32_t kind = v[0], code = v[1] & 0xFF, param = v[2], index = v[3];
    e = KeyEntry{};
    e.funid = (kind << 24) | code;
    e.nMatrixIndex = int32_t(index & 0xFF);
    // DPI lock, fire and the device function that passes its parameter take one from the catalogue.
    if (kind == kKindSpecial && (code == kSpecialDpiLock || code == kSpecialFire || code == kSpecialMouse173)) {
        e.dwParam = param;
    }
    if (kind == kKindKey) {
        // The mouse catalogue gives its key functions as key combinations.
        e.funid = MakeFunid(kKindKey, kKeyComboWithModifier);
        e.key1 = uint8_t(code);
        // Bits 1, 2, 4, 8 of param are left Ctrl, Shift, Alt and Win, as in the modifier byte.
        e.bModifier = uint8_t(param & (kModLCtrl | kModLShift | kModLAlt | kModLWin));
    }
    return true;
}

void ReadKeyTables(const IniFile& cfg, const std::string& section, SensorCfg& s) {
    // Not cleared between modes: a button a later mode leaves out keeps the previous mode's.
    KeyEntry work[kMouseButtons] = {};
    for (int m = 1; m <= kMouseKeyModes; ++m) {
        int applied = 0;
        for (int k = 1; k <= kMouseButtons; ++k) {
            const std::u16string text = cfg.GetString(section, FormatUtf8("K%d_%d", k, m), u"", kPointBufferSize);
            if (ApplyMouseKey(text, work[k - 1])) ++applied;
        }
        if (applied > 0) {
            if (applied < s.buttonCount) PlainBox(u"Error", u"Key num to small");
            std::copy(std::begin(work), std::end(work), s.keyTable[m - 1]);
        } else if (m > 1) {
            std::copy(std::begin(s.keyTable[0]), std::end(s.keyTable[0]), s.keyTable[m - 1]);
        }
    }
}

void ReadMarks(const IniFile& cfg, const std::string& section, SensorCfg& s) {
    for (int n = 1; n <= kMouseButtons; ++n) {
        const std::u16string text = cfg.GetString(section, FormatUtf8("Mark%d", n), u"", kDefaultBufferSize);
        if (text.empty()) break;
        if (ReadList(10, nullptr, kAllPieces, text) != 4) {
            PlainBox(u"Error", u"Mark value error");
            continue;
        }
        uint32_t v[4] = {};
        ReadList(10, v, 4, text);
        const int32_t x = int32_t(v[0]), y = int32_t(v[1]);
        s.markRect[n - 1] = Rect{x, y, WrapAdd(x, int32_t(v[2])), WrapAdd(y, int32_t(v[3]))};
    }
}

}  // namespace

void ReadSensorSection(const IniFile& cfg, int n) {
    const std::string section = FormatUtf8("SENSOR_%d", n);
    SensorCfg& s = gVar.sensorCfg[n - 1];
    s = SensorCfg{};
    const uint32_t id = uint32_t(cfg.GetInt(section, "Sensor", 0));
    if (id == 0) return;
    const SensorDpiTable* known = FindDpiTable(id);
    if (!known || known->nDpi == 0) {
        // The slot stays free, so nothing can make this section current.
        PlainBox(u"Error", FormatU16("Error, Sensor vaulue of %s section is 0x%x", section.c_str(), id));
        return;
    }
    s.sensorId = id;

    static constexpr int32_t kDefaultRateCodes[4] = {0x125, 0x250, 0x500, 0x1000};
    for (int i = 0; i < 4; ++i) s.rateCode[i] = cfg.GetInt(section, FormatUtf8("RATE%d", i + 1), kDefaultRateCodes[i]);
    s.defaultRate[0] = cfg.GetInt(section, "DR", 0x500);
    s.defaultRate[1] = cfg.GetInt(section, "DR_2", s.defaultRate[0]);
    s.defaultRate[2] = cfg.GetInt(section, "DR_3", s.defaultRate[0]);
    s.levelCount = cfg.GetInt(section, "DM", 6);
    s.dpiRowGap = cfg.GetInt(section, "DPIH", 10);
    s.defaultLevel = cfg.GetInt(section, "DEFLEVEL", -1);

    if (SensorDpiTable* table = FindDpiTable(id)) {
        ReadDpiSteps(cfg, section, *table);
    } else {
        PlainBox(u"Warning", u"Can't find sensor");
    }
    ReadDefaultLevels(cfg, section, s);

    s.listGap = cfg.GetInt(section, "KEYH", 6);
    s.keyMask = uint32_t(cfg.GetInt(section, "KeyMask", 0));
    const int32_t modes = cfg.GetInt(section, "MDNUM", 9);
    if (modes != 3 && modes != 6 && modes != 9) return;
    s.modeCount = modes / 3;
    s.listTop = cfg.GetInt(section, "KEYY", s.modeCount >= 2 ? 35 : 10);
    const int32_t km = cfg.GetInt(section, "KM", 14);
    if (km % 2 != 0 || km / 2 < 1 || km / 2 > kMouseButtons) return;
    s.buttonCount = km / 2;
    if (s.buttonCount > kMouseKeySlots) {
        // The buttons past the key matrix would be stored and shown but never reach the mouse.
        PlainBox(u"Warning", FormatU16("%s shows %d buttons, the mouse takes %d", section.c_str(), s.buttonCount,
                                       kMouseKeySlots));
    }

    ReadKeyTables(cfg, section, s);
    ReadMarks(cfg, section, s);
}

}  // namespace pexon
