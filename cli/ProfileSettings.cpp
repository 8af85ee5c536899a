#include "cli/ProfileSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <span>

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "catalogue/KeyboardEffects.h"
#include "catalogue/Sensors.h"
#include "cli/FunctionArg.h"
#include "cli/NumberArg.h"
#include "device/HidDev.h"
#include "keys/FunctionName.h"
#include "keys/KeyCombo.h"
#include "keys/KeyName.h"
#include "macro/MacroList.h"
#include "platform/Text.h"

namespace pexon::cli {

const char* const kSettingsHelp =
    "settings:\n"
    "  dpi LEVEL DPI [Y-DPI]        a DPI level's value (a step of the mouse's sensor); a\n"
    "                               second value sets Y apart from X (sensors that allow it)\n"
    "  dpi-colour LEVEL RRGGBB      a DPI level's colour\n"
    "  dpi-level LEVEL on|off       use a DPI level or not (one always stays on)\n"
    "  xy-separate on|off           X and Y DPI apart, or linked (off makes Y equal to X)\n"
    "  rate MODE HZ                 the report rate of key mode 1..3 (e.g. 1000)\n"
    "  button MODE BUTTON FUNCTION  a mouse button's function in key mode 1..3; buttons are\n"
    "                               numbered as the button page lists them (from 1)\n"
    "  key KEY FUNCTION             a keyboard key's function; KEY is the key's name (A, F5,\n"
    "                               Esc) or #N, the key's place in the catalogue's table\n"
    "  lighting mouse|pad [--effect N|NAME] [--speed 1-3] [--brightness PERCENT]\n"
    "           [--direction up|down|clockwise|anticlockwise] [--colours RRGGBB[,RRGGBB...]]\n"
    "           [--cycle on|off]    the lighting effect and its options (without --effect: the\n"
    "                               current effect's options)\n"
    "  lighting keyboard [--effect N|NAME] [--speed N] [--brightness N] [--direction left|right]\n"
    "           [--colour RRGGBB] [--cycle on|off] [--group N|NAME] [--group-colour RRGGBB]\n"
    "                               the keyboard's effect; speed and brightness count from 0 as\n"
    "                               its page shows them; --group picks the per-key effect's game\n"
    "                               group, --group-colour colours a single-colour group; the\n"
    "                               keyboard keeps the lighting of the first two profiles\n"
    "  program [NAME]               the program whose start makes this profile current\n"
    "                               (no NAME: none)\n"
    "FUNCTION: a name as the program shows it (\"Left click\", dpi-up, \"Volume up\"),\n"
    "  macro:NAME or macro:ID, key:Ctrl+Shift+A, dpi-lock:DPI, default, or a function code.\n";

namespace {

constexpr uint32_t kMsLedUp = 3;
constexpr uint32_t kMsLedDown = 4;
constexpr uint32_t kPadLedClockwise = 6;
constexpr uint32_t kPadLedAnticlockwise = 5;
constexpr int kMsLightingEffects = 12;
constexpr int kPadLightingEffects = 11;
constexpr int kSwatches = 7;
// The brightness steps the lighting pages offer; the hexadecimal digits read as a percentage.
constexpr uint32_t kMsBrightness[] = {5, 21, 37, 53, 69, 85, 101, 117, 133, 256};
constexpr uint32_t kPadBrightness[] = {32, 80, 112, 256};

// What a lighting effect lets the user set.
struct EffectControls {
    bool speed = false;
    bool brightness = false;
    bool direction = false;
    bool cycle = false;
    int colours = 0;
};

// The pad's effects have fixed controls.
constexpr EffectControls kPadMoving{true, true, true, false, 0};
constexpr EffectControls kPadSteady{false, true, false, false, 1};
constexpr EffectControls kPadColours{true, false, false, false, 7};
constexpr EffectControls kPadSpeed{true, false, false, false, 0};
constexpr EffectControls kPadSpeedBright{true, true, false, false, 0};
constexpr EffectControls kPadRows[kPadLightingEffects] = {
    kPadMoving,      kPadSteady,      kPadMoving,      kPadColours,     kPadSpeedBright, kPadSpeed,
    kPadSpeedBright, kPadSpeedBright, kPadSpeedBright, kPadSpeedBright, {},
};

SettingOutcome Refused(std::string why) { return {std::move(why), {}, DeviceFamily::None, 0}; }
SettingOutcome Stored(std::string done, DeviceFamily family, uint32_t flags) { return {{}, std::move(done), family, flags}; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::optional<bool> OnOff(const std::string& text) {
    if (text == "on" || text == "1" || text == "yes") return true;
    if (text == "off" || text == "0" || text == "no") return false;
    return std::nullopt;
}

// A number within [low, high], or nothing.
std::optional<int> NumberIn(const std::string& text, int low, int high) {
    const std::optional<uint32_t> n = ParseNumberArg(text);
    if (!n || *n > uint32_t(high) || int(*n) < low) return std::nullopt;
    return int(*n);
}

// "RRGGBB" (or "#RRGGBB") as the program's 0x00BBGGRR.
std::optional<ColorRef> ParseColour(std::string text) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    const uint32_t rgb = *ParseNumberArg("0x" + text);
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

std::string ColourText(ColorRef c) { return FormatUtf8("%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

const SensorCfg* MouseSensor(std::string& why) {
    if (gVar.MsFw == 0) {
        why = "the catalogue configures no mouse";
        return nullptr;
    }
    if (gVar.pSensorCfg == nullptr) why = "the catalogue names no current sensor for the mouse";
    return gVar.pSensorCfg;
}

// The DPI level (1-based on the command line) of the mouse's current sensor.
std::optional<int> LevelArg(const std::string& text, const SensorCfg& sensor, std::string& why) {
    const int count = std::clamp(sensor.levelCount, 1, kDpiLevels);
    const std::optional<int> level = NumberIn(text, 1, count);
    if (!level) why = "invalid DPI level " + Quoted(text) + ": the mouse has levels 1 to " + std::to_string(count);
    return level ? std::optional<int>(*level - 1) : std::nullopt;
}

std::optional<int32_t> DpiStep(const std::string& text, const SensorCfg& sensor, std::string& why) {
    const SensorDpiTable* table = FindDpiTable(sensor.sensorId);
    const std::optional<uint32_t> dpi = ParseNumberArg(text);
    if (table != nullptr && dpi) {
        for (uint32_t i = 0; i < table->nDpi && i < uint32_t(kMaxDpiSteps); ++i) {
            if (table->dpi[i] == *dpi) return int32_t(*dpi);
        }
    }
    if (table == nullptr || table->nDpi == 0) {
        why = FormatUtf8("the sensor 0x%04x has no DPI steps", sensor.sensorId);
    } else {
        why = FormatUtf8("the sensor 0x%04x has no DPI step ", sensor.sensorId) + Quoted(text) +
              FormatUtf8(" (its steps run from %u to %u)", table->dpi[0], table->dpi[std::min<uint32_t>(table->nDpi, kMaxDpiSteps) - 1]);
    }
    return std::nullopt;
}

bool SeparateXyCapable(const SensorCfg& sensor) { return sensor.sensorId == 0x9800 || sensor.sensorId == 0x3360; }

SettingOutcome SetDpi(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 3 && w.size() != 4) return Refused("usage: dpi LEVEL DPI [Y-DPI]");
    std::string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return Refused(why);
    const auto level = LevelArg(w[1], *sensor, why);
    if (!level) return Refused(why);
    const auto x = DpiStep(w[2], *sensor, why);
    if (!x) return Refused(why);
    std::optional<int32_t> y = x;
    if (w.size() == 4) {
        if (!SeparateXyCapable(*sensor)) {
            return Refused(FormatUtf8("the sensor 0x%04x takes one DPI value for X and Y", sensor->sensorId));
        }
        y = DpiStep(w[3], *sensor, why);
        if (!y) return Refused(why);
    }
    DpiLevel& d = p.ms.dpi[*level];
    d.x = *x;
    d.y = *y;
    if (*x != *y) p.ms.xySeparate = 1;
    std::string done = FormatUtf8("mouse DPI level %d: %d", *level + 1, d.x);
    if (d.x != d.y) done += FormatUtf8(" x %d", d.y);
    return Stored(done, DeviceFamily::Mouse, APPLY_GENERAL);
}

SettingOutcome SetDpiColour(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Refused("usage: dpi-colour LEVEL RRGGBB");
    std::string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return Refused(why);
    const auto level = LevelArg(w[1], *sensor, why);
    if (!level) return Refused(why);
    const auto colour = ParseColour(w[2]);
    if (!colour) return Refused("invalid colour " + Quoted(w[2]) + " (RRGGBB in hexadecimal)");
    p.ms.dpi[*level].colour = *colour;
    return Stored(FormatUtf8("mouse DPI level %d: colour %s", *level + 1, ColourText(*colour).c_str()), DeviceFamily::Mouse,
                  APPLY_GENERAL);
}

SettingOutcome SetDpiLevel(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Refused("usage: dpi-level LEVEL on|off");
    std::string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return Refused(why);
    const auto level = LevelArg(w[1], *sensor, why);
    if (!level) return Refused(why);
    const auto on = OnOff(w[2]);
    if (!on) return Refused("invalid value " + Quoted(w[2]) + ": on or off");
    if (!*on) {
        const int count = std::clamp(sensor->levelCount, 1, kDpiLevels);
        int enabled = 0;
        for (int i = 0; i < count; ++i) enabled += (p.ms.dpi[i].disabled == 0 && i != *level) ? 1 : 0;
        if (enabled == 0) return Refused(Utf16ToUtf8(Text("tc_ms13")) + " (DPI level " + w[1] + " is the last one on)");
    }
    p.ms.dpi[*level].disabled = *on ? 0 : 1;
    return Stored(FormatUtf8("mouse DPI level %d: %s", *level + 1, *on ? "on" : "off"), DeviceFamily::Mouse, APPLY_GENERAL);
}

SettingOutcome SetXySeparate(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 2) return Refused("usage: xy-separate on|off");
    std::string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return Refused(why);
    const auto on = OnOff(w[1]);
    if (!on) return Refused("invalid value " + Quoted(w[1]) + ": on or off");
    if (*on && !SeparateXyCapable(*sensor)) {
        return Refused(FormatUtf8("the sensor 0x%04x takes one DPI value for X and Y", sensor->sensorId));
    }
    p.ms.xySeparate = *on ? 1 : 0;
    // Linked levels show and send one value: X.
    if (!*on) {
        for (DpiLevel& d : p.ms.dpi) d.y = d.x;
    }
    return Stored(std::string("mouse DPI X and Y: ") + (*on ? "apart" : "linked"), DeviceFamily::Mouse, APPLY_GENERAL);
}

SettingOutcome SetRate(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Refused("usage: rate MODE HZ");
    std::string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return Refused(why);
    const int modes = std::clamp(sensor->modeCount, 1, kMouseKeyModes);
    const auto mode = NumberIn(w[1], 1, modes);
    if (!mode) return Refused("invalid key mode " + Quoted(w[1]) + ": the mouse has key modes 1 to " + std::to_string(modes));
    // The rate codes read as the rate when written in hexadecimal (0x1000 is 1000 Hz).
    std::string offered;
    for (int32_t code : sensor->rateCode) {
        const std::string hz = FormatUtf8("%x", code);
        if (hz == w[2]) {
            p.ms.rate[*mode - 1] = uint32_t(code);
            return Stored(FormatUtf8("mouse key mode %d: report rate %s Hz", *mode, hz.c_str()), DeviceFamily::Mouse,
                          APPLY_GENERAL);
        }
        offered += (offered.empty() ? "" : ", ") + hz;
    }
    return Refused("invalid report rate " + Quoted(w[2]) + ": the mouse offers " + offered + " Hz");
}

// The function's name for the message, as the button page shows it.
std::string ShownName(const KeyEntry& e, const SettingContext& c) {
    const std::string name = Utf16ToUtf8(FunctionName(e, c.names));
    return name.empty() ? FormatUtf8("function 0x%08x", e.funid) : name;
}

bool HoldsLeftClick(const KeyEntry (&mode)[kProMsButtons], int buttons) {
    return std::any_of(mode, mode + buttons, [](const KeyEntry& e) { return e.funid == MakeFunid(kKindMouseButton, kMouseLeftClick); });
}

SettingOutcome SetButton(Profile& p, const std::vector<std::string>& w, const SettingContext& c) {
    if (w.size() != 4) return Refused("usage: button MODE BUTTON FUNCTION");
    std::string why;
    const SensorCfg* sensor = MouseSensor(why);
    if (!sensor) return Refused(why);
    const int modes = std::clamp(sensor->modeCount, 1, kMouseKeyModes);
    const int buttons = std::clamp(sensor->buttonCount, 0, kMouseButtons);
    const auto mode = NumberIn(w[1], 1, modes);
    if (!mode) return Refused("invalid key mode " + Quoted(w[1]) + ": the mouse has key modes 1 to " + std::to_string(modes));
    const auto button = NumberIn(w[2], 1, buttons);
    if (!button) return Refused("invalid button " + Quoted(w[2]) + ": the mouse has buttons 1 to " + std::to_string(buttons));
    const int m = *mode - 1;
    const int b = *button - 1;
    if (sensor->keyMask & (1u << b)) return Refused("button " + w[2] + " of this mouse cannot be given another function");
    const auto parsed = ParseFunctionArg(w[3], FunctionTarget::MouseButton, c.names, c.macros);
    if (const std::string* error = std::get_if<std::string>(&parsed)) return Refused(*error);
    const FunctionChoice& choice = std::get<FunctionChoice>(parsed);
    const auto& defaults = gVar.ms.keyTable;
    KeyEntry entry = choice.bDefault ? defaults[m][b] : choice.entry;
    entry.nMatrixIndex = defaults[0][b].nMatrixIndex;

    // Worked on a copy: a change that leaves a key mode without a left click changes nothing.
    KeyEntry keys[kProMsKeyModes][kProMsButtons];
    std::copy(&p.ms.keys[0][0], &p.ms.keys[0][0] + kProMsKeyModes * kProMsButtons, &keys[0][0]);
    const FunctionCode modeSwitch = MakeFunid(kKindSpecial, kSpecialModeSwitch);
    std::set<int> touched;
    if (entry.funid == modeSwitch) {
        // The mouse must be able to leave every key mode the same way.
        for (int i = 0; i < kMouseKeyModes; ++i) keys[i][b] = entry, touched.insert(i);
    } else {
        if (std::any_of(std::begin(keys), std::end(keys), [&](const auto& k) { return k[b].funid == modeSwitch; })) {
            for (int i = 0; i < kMouseKeyModes; ++i) keys[i][b] = defaults[i][b], touched.insert(i);
        }
        keys[m][b] = entry;
        touched.insert(m);
    }
    for (int i : touched) {
        if ((i < modes || i == m) && !HoldsLeftClick(keys[i], buttons)) {
            return Refused(FormatUtf8("key mode %d would be left without a left click", i + 1));
        }
    }
    std::copy(&keys[0][0], &keys[0][0] + kProMsKeyModes * kProMsButtons, &p.ms.keys[0][0]);
    return Stored(FormatUtf8("mouse key mode %d, button %d: ", *mode, *button) + ShownName(entry, c), DeviceFamily::Mouse,
                  APPLY_KEYS);
}

// The catalogue's key the text names: "#N" by place, else by the name of its default key.
std::optional<int> KeyArg(const std::string& text, const SettingContext& c, std::string& why) {
    const int count = std::clamp(gVar.kb.nKeyCount, 0, int(kProKbKeys));
    if (!text.empty() && text[0] == '#') {
        const auto n = NumberIn(text.substr(1), 1, count);
        if (!n) why = "invalid key " + Quoted(text) + ": the keyboard has keys #1 to #" + std::to_string(count);
        return n ? std::optional<int>(*n - 1) : std::nullopt;
    }
    const std::optional<uint8_t> vk = KeyCodeOfName(text, c.names);
    for (int i = 0; vk && i < count; ++i) {
        const KeyEntry& d = gVar.kb.keys[i];
        if (KindOf(d.funid) == kKindKey && d.bModifier == 0 && d.key1 == *vk) return i;
        if (KindOf(d.funid) == kKindKey && KeyOfEntry(d) == *vk && d.key1 == 0) return i;
    }
    why = "unknown key " + Quoted(text) + " (a key's name, or #N for the N-th key of the catalogue)";
    return std::nullopt;
}

size_t DistinctKeyMacros(const ProfileKeyboard& kb, const MacroList& macros) {
    std::set<uint32_t> ids;
    for (size_t k = 0; k < kProKbKeys; ++k) {
        if (KindOf(kb.keys[k].funid) == kKindMacro && macros.FindById(kb.keys[k].dwMacroId)) ids.insert(kb.keys[k].dwMacroId);
    }
    return ids.size();
}

SettingOutcome SetKey(Profile& p, const std::vector<std::string>& w, const SettingContext& c) {
    if (w.size() != 3) return Refused("usage: key KEY FUNCTION");
    if (gVar.KbFw == 0) return Refused("the catalogue configures no keyboard");
    std::string why;
    const auto key = KeyArg(w[1], c, why);
    if (!key) return Refused(why);
    const auto parsed = ParseFunctionArg(w[2], FunctionTarget::KeyboardKey, c.names, c.macros);
    if (const std::string* error = std::get_if<std::string>(&parsed)) return Refused(*error);
    const FunctionChoice& choice = std::get<FunctionChoice>(parsed);
    const KeyEntry& defaults = gVar.kb.keys[*key];
    KeyEntry& stored = p.kb.keys[*key];
    if (!choice.bDefault && KindOf(choice.entry.funid) == kKindMacro) {
        bool runAlready = false;
        for (size_t k = 0; k < kProKbKeys; ++k) {
            runAlready = runAlready || (KindOf(p.kb.keys[k].funid) == kKindMacro && p.kb.keys[k].dwMacroId == choice.entry.dwMacroId);
        }
        if (!runAlready && DistinctKeyMacros(p.kb, c.macros) >= size_t(std::max(hwParam.nMacroSlots, 0))) {
            return Refused(FormatUtf8("the keyboard holds %d macros at most, and this profile's keys run that many",
                                      hwParam.nMacroSlots));
        }
    }
    // The key keeps its place, picture rectangle and Fn layer; only its function changes.
    KeyEntry entry = defaults;
    if (!choice.bDefault) {
        entry.funid = choice.entry.funid;
        entry.dwMacroId = choice.entry.dwMacroId;
        entry.bModifier = choice.entry.bModifier;
        entry.key1 = choice.entry.key1;
        entry.key2 = choice.entry.key2;
        entry.bModifierVk = choice.entry.bModifierVk;
        entry.dwParam = choice.entry.dwParam;
    }
    entry.fn = stored.fn;
    stored = entry;
    const std::string keyName = Utf16ToUtf8(KeyName(KeyOfEntry(defaults), c.names));
    return Stored("keyboard key " + (keyName.empty() ? w[1] : keyName) + ": " + ShownName(stored, c),
                  DeviceFamily::Keyboard, APPLY_KEYS);
}

// A device's lighting effects as its lighting page lists them.
struct EffectList {
    const char* device;
    const char* namePrefix;  // language texts of the effects' names
    int count;
    uint32_t hidden;  // bit n: effect n is not offered
};

struct LightingFamily {
    DeviceFamily family;
    EffectList effects;
    std::span<const uint32_t> brightness;
    uint32_t dirFirst, dirSecond;
    const char* dirFirstName;
    const char* dirSecondName;
    uint32_t* current;
    LedMode* modes;
};

EffectControls ControlsOf(const LightingFamily& f, int effect) {
    if (f.family == DeviceFamily::Pad) return kPadRows[effect];
    const LedOption& o = gVar.ms.LedOpt[effect];
    return {o.speed != 0, o.brightness != 0, o.direction != 0, o.colourCycle != 0,
            int(std::min<uint32_t>(o.colourCount, kSwatches))};
}

bool Offered(const EffectList& list, int effect) {
    return effect >= 0 && effect < list.count && ((list.hidden >> effect) & 1u) == 0;
}

std::string EffectName(const EffectList& list, int effect) { return Utf16ToUtf8(Text(list.namePrefix, effect + 1)); }

// One of `count` entries named by the language texts prefix1..prefixN, by its number (from 0)
// or its name.
std::optional<int> NumberOrName(const char* namePrefix, int count, const std::string& text) {
    std::optional<int> index = NumberIn(text, 0, count - 1);
    for (int n = 0; !index && n < count; ++n) {
        if (EqualsNoCase(Text(namePrefix, n + 1), Utf8ToUtf16(text))) index = n;
    }
    return index;
}

// An effect by its number or its name.
std::optional<int> EffectArg(const EffectList& list, const std::string& text, std::string& why) {
    const std::optional<int> effect = NumberOrName(list.namePrefix, list.count, text);
    if (effect && Offered(list, *effect)) return effect;
    std::string offered;
    for (int e = 0; e < list.count; ++e) {
        if (Offered(list, e)) offered += FormatUtf8("%s%d %s", offered.empty() ? "" : ", ", e, EffectName(list, e).c_str());
    }
    why = std::string("the ") + list.device + " has no lighting effect " + Quoted(text) + " (it has " + offered + ")";
    return std::nullopt;
}

// The effect the options are for: --effect's, else the stored one. Options come in pairs after
// the device's name (w[2] on); the effect decides what the others may set, so it is read first.
std::optional<int> ChosenEffect(const EffectList& list, uint32_t stored, const std::vector<std::string>& w, std::string& why) {
    int effect = int(std::min<uint32_t>(stored, 0xFFFF));
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        if (w[i] != "--effect") continue;
        const auto e = EffectArg(list, w[i + 1], why);
        if (!e) return std::nullopt;
        effect = *e;
    }
    if (effect >= list.count) {
        why = FormatUtf8("the stored %s effect %d is out of range; give --effect", list.device, effect);
        return std::nullopt;
    }
    if ((w.size() - 2) % 2 != 0) {
        why = "option " + Quoted(w.back()) + " needs a value";
        return std::nullopt;
    }
    return effect;
}

// "RRGGBB[,RRGGBB...]" as colours.
std::optional<std::vector<ColorRef>> ColourList(const std::string& value, std::string& why) {
    std::vector<ColorRef> colours;
    size_t start = 0;
    while (start <= value.size()) {
        const size_t comma = std::min(value.find(',', start), value.size());
        const std::string one = value.substr(start, comma - start);
        start = comma + 1;
        const auto colour = ParseColour(one);
        if (!colour) {
            why = "invalid colour " + Quoted(one) + " (RRGGBB in hexadecimal)";
            return std::nullopt;
        }
        colours.push_back(*colour);
    }
    return colours;
}

// The keyboard's lighting, with the numbers its page shows: speed 0..SpeedNum−1 (stored one
// higher), brightness 0..BriNum−1, and for the per-key effect a game group.
SettingOutcome SetKeyboardLighting(Profile& p, const std::vector<std::string>& w) {
    const int effectNum = std::clamp<int>(gVar.kb.EffectNum, 0, int(kProKbLedModes));
    const EffectList list{"keyboard", "tc_kb_led", effectNum, uint32_t(gVar.kb.LedMask)};
    std::string why;
    const std::optional<int> chosen = ChosenEffect(list, p.kb.curLedMode, w, why);
    if (!chosen) return Refused(why);
    const int effect = *chosen;
    const int perKeyEffect = int(gVar.kb.EffectNum) - 2;
    const KbEffectControls controls = KbControlsOf(effect, int(gVar.kb.EffectNum));
    const int speeds = std::max<int>(gVar.kb.SpeedNum, 1);
    const int brightnesses = std::max<int>(gVar.kb.BriNum, 1);
    const int groups = std::clamp<int>(gVar.kb.GaoshouGroupNum, 0, int(kProGameGroups));
    const size_t colourSlot = std::min<size_t>(gVar.kb.nColorIndex, kSwatches - 1);

    LedMode mode = p.kb.ledModes[effect];
    // The first two effects have no colour cycle; the page clears it when it shows them.
    if (effect == 0 || effect == 1) mode.option = 0;
    int group = std::min<int>(p.kb.curGameGroup, std::max(groups - 1, 0));
    ColorRef group1Colour = p.kb.group1Colour, group3Colour = p.kb.group3Colour;
    std::optional<ColorRef> groupColour;
    const std::string effectName = EffectName(list, effect);
    auto lacks = [&](const char* what) {
        return Refused(FormatUtf8("the keyboard's effect %d (%s) has no %s", effect, effectName.c_str(), what));
    };
    std::string done = FormatUtf8("keyboard lighting: effect %d (%s)", effect, effectName.c_str());
    bool cycleGiven = false;
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        const std::string& option = w[i];
        const std::string& value = w[i + 1];
        if (option == "--effect") continue;
        if (option == "--speed") {
            if (!controls.bSpeed) return lacks("speed");
            const auto speed = NumberIn(value, 0, speeds - 1);
            if (!speed) return Refused(FormatUtf8("invalid speed %s: 0 to %d", Quoted(value).c_str(), speeds - 1));
            mode.speed = uint32_t(*speed + 1);
            done += ", speed " + value;
        } else if (option == "--brightness") {
            if (!controls.bBright) return lacks("brightness");
            const auto level = NumberIn(value, 0, brightnesses - 1);
            if (!level) return Refused(FormatUtf8("invalid brightness %s: 0 to %d", Quoted(value).c_str(), brightnesses - 1));
            mode.brightness = uint32_t(*level);
            done += ", brightness " + value;
        } else if (option == "--direction") {
            if (!controls.bDirection) return lacks("direction");
            if (value == "left") mode.direction = kKbDirLeft;
            else if (value == "right") mode.direction = kKbDirRight;
            else return Refused("invalid direction " + Quoted(value) + ": left or right");
            done += ", direction " + value;
        } else if (option == "--cycle") {
            if (!controls.bCycle) return lacks("colour cycle");
            const auto on = OnOff(value);
            if (!on) return Refused("invalid value " + Quoted(value) + ": on or off");
            mode.option = *on ? 1 : 0;
            cycleGiven = true;
            done += std::string(", colour cycle ") + (*on ? "on" : "off");
        } else if (option == "--colour" || option == "--colours") {
            if (!controls.bColour) return lacks("colour");
            const auto colour = ParseColour(value);
            if (!colour) return Refused("invalid colour " + Quoted(value) + " (one RRGGBB in hexadecimal)");
            mode.colour[colourSlot] = *colour;
            // A chosen colour is meant to be seen: the effect stops cycling through its own.
            if (!cycleGiven) mode.option = 0;
            done += ", colour " + value;
        } else if (option == "--group") {
            if (!controls.bGame) return lacks("game groups");
            const std::optional<int> g = NumberOrName("tc_game_mode", groups, value);
            if (!g) return Refused(FormatUtf8("invalid game group %s: 0 to %d or a group's name", Quoted(value).c_str(), groups - 1));
            group = *g;
            done += FormatUtf8(", game group %d (%s)", group, Utf16ToUtf8(Text("tc_game_mode", group + 1)).c_str());
        } else if (option == "--group-colour" || option == "--group-color") {
            if (!controls.bGame) return lacks("game groups");
            groupColour = ParseColour(value);
            if (!groupColour) return Refused("invalid colour " + Quoted(value) + " (one RRGGBB in hexadecimal)");
        } else {
            return Refused("unknown option " + Quoted(option) + " for the keyboard's lighting");
        }
    }
    // After the loop: --group may come after --group-colour.
    if (groupColour) {
        if (!IsSingleColourGroup(group)) {
            return Refused(FormatUtf8("game group %d lights its keys one by one; paint them in the program's window", group));
        }
        (group == 1 ? group1Colour : group3Colour) = *groupColour;
        done += FormatUtf8(", game group %d colour %s", group, ColourText(*groupColour).c_str());
    }
    ProfileKeyboard& kb = p.kb;
    kb.curLedMode = uint32_t(effect);
    kb.ledModes[effect] = mode;
    kb.group1Colour = group1Colour;
    kb.group3Colour = group3Colour;
    if (controls.bGame) {
        kb.curGameGroup = uint16_t(group);
        kb.groupChanged[group] = 1;
    }
    // The game groups' colours are written with the per-key effect only.
    return Stored(done, DeviceFamily::Keyboard, APPLY_GENERAL | (effect == perKeyEffect ? APPLY_LEDMATRIX : 0));
}

SettingOutcome SetLighting(Profile& p, const std::vector<std::string>& w) {
    if (w.size() < 2) return Refused("usage: lighting mouse|keyboard|pad [--effect N] [--speed N] [--brightness N] ...");
    if (w[1] == "keyboard") {
        if (gVar.KbFw == 0) return Refused("the catalogue configures no keyboard");
        return SetKeyboardLighting(p, w);
    }
    // The mouse section's LedMask hides the same effects on the pad's page.
    const uint32_t hidden = uint32_t(gVar.ms.LedMask);
    std::optional<LightingFamily> f;
    if (w[1] == "mouse" && gVar.MsFw != 0) {
        f = LightingFamily{DeviceFamily::Mouse, {"mouse", "tc_ms_led", kMsLightingEffects, hidden}, kMsBrightness, kMsLedUp,
                           kMsLedDown, "up", "down", &p.ms.curLedMode, p.ms.ledModes};
    } else if (w[1] == "pad" && gVar.PadFw != 0) {
        f = LightingFamily{DeviceFamily::Pad, {"pad", "tc_pad_led", kPadLightingEffects, hidden}, kPadBrightness, kPadLedClockwise,
                           kPadLedAnticlockwise, "clockwise", "anticlockwise", &p.pad.curLedMode, p.pad.ledModes};
    } else if (w[1] == "mouse" || w[1] == "pad") {
        return Refused("the catalogue configures no " + w[1]);
    } else {
        return Refused("unknown device " + Quoted(w[1]) + " (mouse, keyboard or pad)");
    }
    std::string why;
    const std::optional<int> chosen = ChosenEffect(f->effects, *f->current, w, why);
    if (!chosen) return Refused(why);
    const int effect = *chosen;
    const char* const device = f->effects.device;
    const EffectControls controls = ControlsOf(*f, effect);
    LedMode mode = f->modes[effect];
    const std::string effectName = EffectName(f->effects, effect);
    auto lacks = [&](const char* what) {
        return Refused(FormatUtf8("the %s's effect %d (%s) has no %s", device, effect, effectName.c_str(), what));
    };
    std::string done = FormatUtf8("%s lighting: effect %d (%s)", device, effect, effectName.c_str());
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        const std::string& option = w[i];
        const std::string& value = w[i + 1];
        if (option == "--effect") continue;
        if (option == "--speed") {
            if (!controls.speed) return lacks("speed");
            const auto speed = NumberIn(value, 1, 3);
            if (!speed) return Refused("invalid speed " + Quoted(value) + ": 1 to 3");
            mode.speed = uint32_t(*speed);
            done += ", speed " + value;
        } else if (option == "--brightness") {
            if (!controls.brightness) return lacks("brightness");
            std::string offered;
            std::optional<uint32_t> level;
            for (uint32_t b : f->brightness) {
                if (FormatUtf8("%x", b) == value) level = b;
                offered += (offered.empty() ? "" : ", ") + FormatUtf8("%x", b);
            }
            if (!level) return Refused("invalid brightness " + Quoted(value) + ": the " + device + " offers " + offered + " (%)");
            mode.brightness = *level;
            done += ", brightness " + value + "%";
        } else if (option == "--direction") {
            if (!controls.direction) return lacks("direction");
            if (value == f->dirFirstName) mode.direction = f->dirFirst;
            else if (value == f->dirSecondName) mode.direction = f->dirSecond;
            else return Refused("invalid direction " + Quoted(value) + ": " + f->dirFirstName + " or " + f->dirSecondName);
            done += ", direction " + value;
        } else if (option == "--cycle") {
            if (!controls.cycle) return lacks("colour cycle");
            const auto on = OnOff(value);
            if (!on) return Refused("invalid value " + Quoted(value) + ": on or off");
            mode.option = *on ? 1 : 0;
            done += std::string(", colour cycle ") + (*on ? "on" : "off");
        } else if (option == "--colours" || option == "--colour") {
            if (controls.colours == 0) return lacks("colours");
            const auto parsed = ColourList(value, why);
            if (!parsed) return Refused(why);
            const std::vector<ColorRef>& colours = *parsed;
            if (int(colours.size()) > controls.colours) {
                return Refused(FormatUtf8("the %s's effect %d (%s) shows %d colour(s), not %zu", device, effect,
                                          effectName.c_str(), controls.colours, colours.size()));
            }
            mode.colourMask = 0;
            for (size_t s = 0; s < colours.size(); ++s) {
                mode.colour[s] = colours[s];
                mode.colourMask |= 1u << s;
            }
            done += ", colours " + value;
        } else {
            return Refused("unknown option " + Quoted(option) + " for lighting");
        }
    }
    *f->current = uint32_t(effect);
    f->modes[effect] = mode;
    return Stored(done, f->family, APPLY_GENERAL);
}

SettingOutcome SetProgram(Profile& p, const std::vector<std::string>& w) {
    if (w.size() > 2) return Refused("usage: program [NAME] (quote a name with blanks)");
    const std::u16string name = w.size() == 2 ? Utf8ToUtf16(w[1]) : u"";
    if (name.size() >= kLinkedProgramUnits) return Refused(FormatUtf8("a program name holds at most %zu characters", kLinkedProgramUnits - 1));
    SetLinkedProgram(p, name);
    return Stored(name.empty() ? "linked program: none" : "linked program: " + w[1], DeviceFamily::None, 0);
}

}  // namespace

SettingOutcome ChangeSetting(Profile& profile, const std::vector<std::string>& words, const SettingContext& context) {
    if (words.empty()) return Refused("no setting given");
    const std::string& what = words[0];
    if (what == "dpi") return SetDpi(profile, words);
    if (what == "dpi-colour" || what == "dpi-color") return SetDpiColour(profile, words);
    if (what == "dpi-level") return SetDpiLevel(profile, words);
    if (what == "xy-separate") return SetXySeparate(profile, words);
    if (what == "rate") return SetRate(profile, words);
    if (what == "button") return SetButton(profile, words, context);
    if (what == "key") return SetKey(profile, words, context);
    if (what == "lighting") return SetLighting(profile, words);
    if (what == "program") return SetProgram(profile, words);
    return Refused("unknown setting " + Quoted(what) + " (pexonctl set --help lists them)");
}

}  // namespace pexon::cli
