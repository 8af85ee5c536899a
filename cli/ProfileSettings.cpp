/*
 * Carries out one setting of a set command on a profile: ChangeSetting picks a setter by the first
 * word, and the setter parses the rest, calls the matching edit from profiles/edits and turns its
 * EditResult into a SettingOutcome holding either a refusal or a done message with the device
 * family and apply flags. Places the user counts from 1 become indices from 0, rate codes and
 * mouse or pad brightness are read as hexadecimal digits, and colours typed RRGGBB are stored as
 * 0x00BBGGRR. The lighting setters chain several edits through EditChain, and the key setter
 * searches the keyboard catalogue in gVar.
 */
#include "cli/ProfileSettings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>

#include "app/TextTable.h"
#include "catalogue/GlobalVars.h"
#include "cli/FunctionArg.h"
#include "cli/NumberArg.h"
#include "keys/FunctionName.h"
#include "keys/KeyCombo.h"
#include "keys/KeyName.h"
#include "macro/MacroList.h"
#include "platform/Text.h"
#include "profiles/edits/ButtonEdits.h"
#include "profiles/edits/DpiEdits.h"
#include "profiles/edits/KeyEdits.h"
#include "profiles/edits/LightingEdits.h"
#include "profiles/edits/ProfileEdits.h"
#include "profiles/edits/RateEdits.h"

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

// The refusal text goes in the first member; done text, family (None) and apply flags (0) stay
// empty, as Outcome fills them only on success.
SettingOutcome Refused(std::string why) { return {std::move(why), {}, DeviceFamily::None, 0}; }

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// An edit's outcome in the command's words: its refusal, or `done` and its apply flags.
SettingOutcome Outcome(const EditResult& result, std::string done, DeviceFamily family) {
    if (!result) return Refused(Utf16ToUtf8(result.refusal));
    // On success the edit's apply flags pass through unchanged, with the setter's done text and
    // device family.
    return {{}, std::move(done), family, result.applyFlags};
}

// Several edits of one command: the first refusal ends it (the command works on a copy).
struct EditChain {
    // Starts as a stored result with nothing changed, so a chain with no edits succeeds; each
    // accepted edit ORs in its apply flags and changed state and keeps its block if it has one,
    // while a refusal replaces the whole result, dropping the flags gathered so far.
    EditResult result = EditResult::Stored(std::nullopt, 0, false);
    bool Add(const EditResult& r) {
        if (!r) {
            result = r;
            return false;
        }
        result.applyFlags |= r.applyFlags;
        result.bChanged = result.bChanged || r.bChanged;
        if (r.block) result.block = r.block;
        return true;
    }
};

std::optional<bool> OnOff(const std::string& text) {
    // Only these exact lower-case words count; anything else is nothing, which each caller reports
    // as needing on or off.
    if (text == "on" || text == "1" || text == "yes") return true;
    if (text == "off" || text == "0" || text == "no") return false;
    return std::nullopt;
}

// A number as an int, or nothing.
std::optional<int> IntArg(const std::string& text) {
    const std::optional<uint32_t> n = ParseNumberArg(text);
    // Words above INT_MAX, such as 0xFFFFFFFF, are refused so the conversion to int cannot wrap; a
    // minus sign never gets this far, as ParseNumberArg reads an unsigned number.
    if (!n || *n > uint32_t(INT_MAX)) return std::nullopt;
    return int(*n);
}

// A place the user counts from 1 (a DPI level, a key mode, a button) as an index from 0.
std::optional<int> PlaceArg(const std::string& text, const char* what, std::string& why) {
    const std::optional<int> n = IntArg(text);
    if (!n) why = std::string("invalid ") + what + " " + Quoted(text) + ": not a number";
    // "1" gives 0; "0" gives -1 and is passed on, leaving the range to the edit that uses it. why
    // is written only on failure.
    return n ? std::optional<int>(*n - 1) : std::nullopt;
}

// Digits that read as hexadecimal (rate codes, brightness steps: "1000" is 0x1000).
std::optional<uint32_t> HexDigitsArg(const std::string& text) {
    // At most eight hex digits so the value fits 32 bits, and no prefix of its own: "1000" becomes
    // 0x1000 (4096), while "0x1000" is refused because x is no hex digit.
    if (text.empty() || text.size() > 8 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    return ParseNumberArg("0x" + text);
}

// "RRGGBB" (or "#RRGGBB") as the program's 0x00BBGGRR.
std::optional<ColorRef> ParseColour(std::string text) {
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
        return std::nullopt;
    }
    // A leading # was dropped and six hex digits checked, so this parse cannot fail: "#ff8000"
    // gives rgb 0xFF8000, and swapping the outer bytes gives 0x0080FF.
    const uint32_t rgb = *ParseNumberArg("0x" + text);
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The reverse of ParseColour, low byte first: 0x0080FF prints as "ff8000".
std::string ColourText(ColorRef c) { return FormatUtf8("%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

SettingOutcome SetDpi(Profile& p, const std::vector<std::string>& w) {
    // w[0] is "dpi", so three or four words; Y is passed only when given, and the message shows
    // the values as stored after the edit, with " x Y" only when they differ.
    if (w.size() != 3 && w.size() != 4) return Refused("usage: dpi LEVEL DPI [Y-DPI]");
    std::string why;
    const auto level = PlaceArg(w[1], "DPI level", why);
    if (!level) return Refused(why);
    std::optional<int32_t> x = IntArg(w[2]);
    if (!x) return Refused("invalid DPI value " + Quoted(w[2]) + ": not a number");
    std::optional<int32_t> y;
    if (w.size() == 4) {
        y = IntArg(w[3]);
        if (!y) return Refused("invalid DPI value " + Quoted(w[3]) + ": not a number");
    }
    const EditResult result = SetDpiValue(p, *level, *x, y);
    if (!result) return Outcome(result, {}, DeviceFamily::Mouse);
    const DpiLevel& d = p.ms.dpi[*level];
    std::string done = FormatUtf8("mouse DPI level %d: %d", *level + 1, d.x);
    if (d.x != d.y) done += FormatUtf8(" x %d", d.y);
    return Outcome(result, done, DeviceFamily::Mouse);
}

SettingOutcome SetDpiColourSetting(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Refused("usage: dpi-colour LEVEL RRGGBB");
    std::string why;
    const auto level = PlaceArg(w[1], "DPI level", why);
    if (!level) return Refused(why);
    const auto colour = ParseColour(w[2]);
    if (!colour) return Refused("invalid colour " + Quoted(w[2]) + " (RRGGBB in hexadecimal)");
    return Outcome(SetDpiColour(p, *level, *colour),
                   FormatUtf8("mouse DPI level %d: colour %s", *level + 1, ColourText(*colour).c_str()), DeviceFamily::Mouse);
}

SettingOutcome SetDpiLevel(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Refused("usage: dpi-level LEVEL on|off");
    std::string why;
    const auto level = PlaceArg(w[1], "DPI level", why);
    if (!level) return Refused(why);
    const auto on = OnOff(w[2]);
    if (!on) return Refused("invalid value " + Quoted(w[2]) + ": on or off");
    return Outcome(SetDpiLevelOn(p, *level, *on), FormatUtf8("mouse DPI level %d: %s", *level + 1, *on ? "on" : "off"),
                   DeviceFamily::Mouse);
}

SettingOutcome SetXySeparateSetting(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 2) return Refused("usage: xy-separate on|off");
    const auto on = OnOff(w[1]);
    if (!on) return Refused("invalid value " + Quoted(w[1]) + ": on or off");
    return Outcome(SetXySeparate(p, *on), std::string("mouse DPI X and Y: ") + (*on ? "apart" : "linked"),
                   DeviceFamily::Mouse);
}

SettingOutcome SetRate(Profile& p, const std::vector<std::string>& w) {
    if (w.size() != 3) return Refused("usage: rate MODE HZ");
    std::string why;
    const auto mode = PlaceArg(w[1], "key mode", why);
    if (!mode) return Refused(why);
    // The rate codes read as the rate when written in hexadecimal (0x1000 is 1000 Hz).
    const std::optional<uint32_t> code = HexDigitsArg(w[2]);
    if (!code) return Refused("invalid report rate " + Quoted(w[2]) + ": a rate in Hz such as 1000");
    // Printing the code with %x gives back the digits typed: code 0x1000 shows as "1000 Hz".
    return Outcome(SetReportRate(p, *mode, int32_t(*code)),
                   FormatUtf8("mouse key mode %d: report rate %x Hz", *mode + 1, unsigned(*code)), DeviceFamily::Mouse);
}

// The function's name for the message, as the button page shows it.
std::string ShownName(const KeyEntry& e, const SettingContext& c) {
    const std::string name = Utf16ToUtf8(FunctionName(e, c.names));
    // A function the page has no name for is shown by its code, as eight hex digits.
    return name.empty() ? FormatUtf8("function 0x%08x", e.funid) : name;
}

SettingOutcome SetButton(Profile& p, const std::vector<std::string>& w, const SettingContext& c) {
    if (w.size() != 4) return Refused("usage: button MODE BUTTON FUNCTION");
    std::string why;
    const auto mode = PlaceArg(w[1], "key mode", why);
    if (!mode) return Refused(why);
    const auto button = PlaceArg(w[2], "button", why);
    if (!button) return Refused(why);
    const auto parsed = ParseFunctionArg(w[3], FunctionTarget::MouseButton, c.names, c.macros);
    if (const std::string* error = std::get_if<std::string>(&parsed)) return Refused(*error);
    const FunctionChoice& choice = std::get<FunctionChoice>(parsed);
    // "default" resets the button to its own default entry; anything else is set as parsed, and
    // the message names what the profile holds afterwards, read from p.ms.keys.
    const EditResult result = choice.bDefault ? ResetButtonFunction(p, *mode, *button)
                                              : SetButtonFunction(p, *mode, *button, choice.entry);
    if (!result) return Outcome(result, {}, DeviceFamily::Mouse);
    return Outcome(result,
                   FormatUtf8("mouse key mode %d, button %d: ", *mode + 1, *button + 1) + ShownName(p.ms.keys[*mode][*button], c),
                   DeviceFamily::Mouse);
}

// The catalogue's key the text names: "#N" by place, else by the name of its default key.
std::optional<int> KeyArg(const std::string& text, const SettingContext& c, std::string& why) {
    // The catalogue's count is clamped to 0..kProKbKeys so neither the range check nor the search
    // can go past the table of keys.
    const int count = std::clamp(gVar.kb.nKeyCount, 0, int(kProKbKeys));
    if (!text.empty() && text[0] == '#') {
        const auto n = IntArg(text.substr(1));
        // "#" alone or "#0" fails here; "#3" becomes index 2.
        if (!n || *n < 1 || *n > count) why = "invalid key " + Quoted(text) + ": the keyboard has keys #1 to #" + std::to_string(count);
        return n && *n >= 1 && *n <= count ? std::optional<int>(*n - 1) : std::nullopt;
    }
    const std::optional<uint8_t> vk = KeyCodeOfName(text, c.names);
    // The first key-kind catalogue entry that matches wins: key1 equal to the code with no
    // modifier, or KeyOfEntry equal to the code with key1 zero. An unknown name skips the loop and
    // gets the message below.
    for (int i = 0; vk && i < count; ++i) {
        const KeyEntry& d = gVar.kb.keys[i];
        if (KindOf(d.funid) == kKindKey && d.bModifier == 0 && d.key1 == *vk) return i;
        if (KindOf(d.funid) == kKindKey && KeyOfEntry(d) == *vk && d.key1 == 0) return i;
    }
    why = "unknown key " + Quoted(text) + " (a key's name, or #N for the N-th key of the catalogue)";
    return std::nullopt;
}

SettingOutcome SetKey(Profile& p, const std::vector<std::string>& w, const SettingContext& c) {
    if (w.size() != 3) return Refused("usage: key KEY FUNCTION");
    std::string why;
    const auto key = KeyArg(w[1], c, why);
    if (!key) return Refused(why);
    const auto parsed = ParseFunctionArg(w[2], FunctionTarget::KeyboardKey, c.names, c.macros);
    if (const std::string* error = std::get_if<std::string>(&parsed)) return Refused(*error);
    const FunctionChoice& choice = std::get<FunctionChoice>(parsed);
    const EditResult result =
        choice.bDefault ? ResetKeyFunction(p, *key, c.macros) : AssignKeyFunction(p, *key, choice.entry, c.macros);
    if (!result) return Outcome(result, {}, DeviceFamily::Keyboard);
    // The key is named by its catalogue entry, falling back to the word typed when that has no
    // name.
    const std::string keyName = Utf16ToUtf8(KeyName(KeyOfEntry(gVar.kb.keys[*key]), c.names));
    return Outcome(result, "keyboard key " + (keyName.empty() ? w[1] : keyName) + ": " + ShownName(p.kb.keys[*key], c),
                   DeviceFamily::Keyboard);
}

// The effect --effect names, by its number or its name (the language texts prefix1..N), else
// the stored one. Options come in pairs after the device's name (w[2] on); the effect decides
// what the others may set, so it is read first.
struct EffectWord {
    std::optional<int> effect;     // the effect named (a number may still be out of range)
    std::optional<std::string> unknown;  // a name that names no effect
};
EffectWord EffectArg(const std::vector<std::string>& w, const char* namePrefix, int count) {
    EffectWord found;
    // Only option places (w[2], w[4], ...) are read, so a value is never taken for an option; each
    // --effect clears what an earlier one found, so the last wins. For "--speed 2 --effect Wave" i
    // is 2, then 4, where Wave is compared with each effect's text.
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        if (w[i] != "--effect") continue;
        const std::string& text = w[i + 1];
        found = {};
        // A number is taken as is, without a check against count; the edit decides whether it is
        // in range.
        if (const auto n = IntArg(text)) {
            found.effect = *n;
            continue;
        }
        for (int e = 0; e < count && !found.effect; ++e) {
            if (EqualsNoCase(Text(namePrefix, e + 1), Utf8ToUtf16(text))) found.effect = e;
        }
        if (!found.effect) found.unknown = text;
    }
    return found;
}

// One of `count` entries named by the language texts prefix1..prefixN, by its number (from 0)
// or its name.
std::optional<int> NumberOrName(const char* namePrefix, int count, const std::string& text) {
    // Numbers count from 0 and are not checked against count; names match prefix1..prefixN without
    // case, giving 0..count-1.
    if (const auto n = IntArg(text)) return *n;
    for (int n = 0; n < count; ++n) {
        if (EqualsNoCase(Text(namePrefix, n + 1), Utf8ToUtf16(text))) return n;
    }
    return std::nullopt;
}

// "RRGGBB[,RRGGBB...]" as colours.
std::optional<std::vector<ColorRef>> ColourList(const std::string& value, std::string& why) {
    std::vector<ColorRef> colours;
    size_t start = 0;
    // Each comma-separated part must be one colour: "ff0000,00ff00" gives two, while an empty
    // value or a trailing comma leaves an empty part that is refused. After the last part start
    // becomes size + 1, ending the loop.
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

std::optional<std::string> OddOption(const std::vector<std::string>& w) {
    // Callers have at least two words, so the subtraction cannot wrap; "lighting mouse --speed"
    // has one word after the device and is refused as '--speed' needing a value.
    if ((w.size() - 2) % 2 == 0) return std::nullopt;
    return "option " + Quoted(w.back()) + " needs a value";
}

// The keyboard's lighting, with the numbers its page shows: speed and brightness from 0, and
// for the per-key effect a game group. The colour cycle is set last and a group's colour after
// the group, whatever their order on the command line: a chosen colour stops the cycle, unless
// the same command asks for it.
SettingOutcome SetKeyboardLighting(Profile& p, const std::vector<std::string>& w) {
    // The effect count is clamped to 0..kProKbLedModes before names are matched; an unknown effect
    // name is reported before an odd option count.
    const EffectWord chosen = EffectArg(w, "tc_kb_led", std::clamp<int>(gVar.kb.EffectNum, 0, int(kProKbLedModes)));
    if (chosen.unknown) return Refused(Utf16ToUtf8(NoKbEffect(Utf8ToUtf16(*chosen.unknown))));
    if (const auto odd = OddOption(w)) return Refused(*odd);
    EditChain edits;
    // The effect edit comes before any option, falling back to the stored effect (capped at
    // INT_MAX) when no --effect is given; a refusal here ends the command before any option is
    // read.
    if (!edits.Add(SetKbLightEffect(p, chosen.effect.value_or(int(std::min<uint32_t>(p.kb.curLedMode, INT_MAX)))))) {
        return Outcome(edits.result, {}, DeviceFamily::Keyboard);
    }
    // Read back from the profile, so the message names the effect as stored.
    const int effect = int(p.kb.curLedMode);
    std::string done = FormatUtf8("keyboard lighting: effect %d (%s)", effect, Utf16ToUtf8(KbEffectName(effect)).c_str());
    std::optional<bool> cycle;
    std::optional<ColorRef> groupColour;
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        const std::string& option = w[i];
        const std::string& value = w[i + 1];
        if (option == "--effect") continue;
        if (option == "--speed" || option == "--brightness") {
            const bool bSpeed = option == "--speed";
            const auto n = IntArg(value);
            if (!n) return Refused(std::string("invalid ") + (bSpeed ? "speed " : "brightness ") + Quoted(value) + ": not a number");
            // A refused edit breaks out of the loop and its refusal stays in edits.result, which
            // also skips the group colour and cycle below; a word that cannot be parsed returns at
            // once instead.
            if (!edits.Add(bSpeed ? SetKbLightSpeed(p, *n) : SetKbLightBrightness(p, *n))) break;
            done += std::string(bSpeed ? ", speed " : ", brightness ") + value;
        } else if (option == "--direction") {
            if (value != "left" && value != "right") return Refused("invalid direction " + Quoted(value) + ": left or right");
            if (!edits.Add(SetKbLightDirection(p, value == "left" ? kKbDirLeft : kKbDirRight))) break;
            done += ", direction " + value;
        } else if (option == "--cycle") {
            cycle = OnOff(value);
            if (!cycle) return Refused("invalid value " + Quoted(value) + ": on or off");
            done += std::string(", colour cycle ") + (*cycle ? "on" : "off");
        } else if (option == "--colour" || option == "--colours") {
            const auto colour = ParseColour(value);
            if (!colour) return Refused("invalid colour " + Quoted(value) + " (one RRGGBB in hexadecimal)");
            if (!edits.Add(SetKbLightColour(p, *colour))) break;
            done += ", colour " + value;
        } else if (option == "--group") {
            const std::optional<int> g = NumberOrName("tc_game_mode", KbGameGroupCount(), value);
            // An unknown group becomes a refusal that breaks out, so the message below never reads
            // an empty g.
            if (!edits.Add(g ? SetKbGameGroup(p, *g) : EditResult::Refused(NoKbGameGroup(Utf8ToUtf16(value))))) break;
            done += FormatUtf8(", game group %d (%s)", *g, Utf16ToUtf8(Text("tc_game_mode", *g + 1)).c_str());
        } else if (option == "--group-colour" || option == "--group-color") {
            // Only kept here; it is applied after the loop to the group then current.
            groupColour = ParseColour(value);
            if (!groupColour) return Refused("invalid colour " + Quoted(value) + " (one RRGGBB in hexadecimal)");
        } else {
            return Refused("unknown option " + Quoted(option) + " for the keyboard's lighting");
        }
    }
    if (edits.result && groupColour) {
        // The group as this command left it: the one --group chose, or the stored one.
        const int group = p.kb.curGameGroup;
        if (edits.Add(SetKbGroupColour(p, group, *groupColour))) {
            done += FormatUtf8(", game group %d colour %s", group, ColourText(*groupColour).c_str());
        }
    }
    // Applied after every colour edit; its refusal, if any, replaces the result and becomes the
    // outcome.
    if (edits.result && cycle) edits.Add(SetKbLightCycle(p, *cycle));
    return Outcome(edits.result, done, DeviceFamily::Keyboard);
}

SettingOutcome SetLighting(Profile& p, const std::vector<std::string>& w) {
    if (w.size() < 2) return Refused("usage: lighting mouse|keyboard|pad [--effect N] [--speed N] [--brightness N] ...");
    if (w[1] == "keyboard") return SetKeyboardLighting(p, w);
    if (w[1] != "mouse" && w[1] != "pad") return Refused("unknown device " + Quoted(w[1]) + " (mouse, keyboard or pad)");
    const bool bMouse = w[1] == "mouse";
    const LightDevice device = bMouse ? LightDevice::Mouse : LightDevice::Pad;
    const DeviceFamily family = bMouse ? DeviceFamily::Mouse : DeviceFamily::Pad;
    // A reference to the device's stored effect, so after SetLightEffect it reads the effect
    // actually set.
    uint32_t& current = bMouse ? p.ms.curLedMode : p.pad.curLedMode;
    const EffectWord chosen = EffectArg(w, bMouse ? "tc_ms_led" : "tc_pad_led", bMouse ? kMouseLightEffects : kPadLightEffects);
    if (chosen.unknown) return Refused(Utf16ToUtf8(NoLightEffect(device, Utf8ToUtf16(*chosen.unknown))));
    if (const auto odd = OddOption(w)) return Refused(*odd);
    EditChain edits;
    // The stored effect is reapplied when no --effect is given, so the options below always follow
    // an accepted effect edit.
    if (!edits.Add(SetLightEffect(p, device, chosen.effect.value_or(int(std::min<uint32_t>(current, INT_MAX)))))) {
        return Outcome(edits.result, {}, family);
    }
    const int effect = int(current);
    // Direction words differ by device: up/down for the mouse, clockwise/anticlockwise for the
    // pad, mapped below to each device's constants.
    const char* const dirFirst = bMouse ? "up" : "clockwise";
    const char* const dirSecond = bMouse ? "down" : "anticlockwise";
    std::string done = FormatUtf8("%s lighting: effect %d (%s)", w[1].c_str(), effect, Utf16ToUtf8(LightEffectName(device, effect)).c_str());
    std::optional<bool> cycle;
    for (size_t i = 2; i + 1 < w.size(); i += 2) {
        const std::string& option = w[i];
        const std::string& value = w[i + 1];
        if (option == "--effect") continue;
        if (option == "--speed") {
            const auto speed = IntArg(value);
            if (!speed) return Refused("invalid speed " + Quoted(value) + ": not a number");
            // Checked only as a number; the range is the edit's.
            if (!edits.Add(SetLightSpeed(p, device, uint32_t(*speed)))) break;
            done += ", speed " + value;
        } else if (option == "--brightness") {
            // The steps read as a percentage in hexadecimal digits ("70" is 0x70).
            const auto level = HexDigitsArg(value);
            if (!level) return Refused("invalid brightness " + Quoted(value) + ": a percentage such as 70");
            if (!edits.Add(SetLightBrightness(p, device, *level))) break;
            done += ", brightness " + value + "%";
        } else if (option == "--direction") {
            if (value != dirFirst && value != dirSecond) {
                return Refused("invalid direction " + Quoted(value) + ": " + dirFirst + " or " + dirSecond);
            }
            const uint32_t direction = value == dirFirst ? (bMouse ? kMouseLightUp : kPadLightClockwise)
                                                         : (bMouse ? kMouseLightDown : kPadLightAnticlockwise);
            if (!edits.Add(SetLightDirection(p, device, direction))) break;
            done += ", direction " + value;
        } else if (option == "--cycle") {
            cycle = OnOff(value);
            if (!cycle) return Refused("invalid value " + Quoted(value) + ": on or off");
            done += std::string(", colour cycle ") + (*cycle ? "on" : "off");
        } else if (option == "--colours" || option == "--colour") {
            std::string why;
            const auto colours = ColourList(value, why);
            if (!colours) return Refused(why);
            if (!edits.Add(SetLightColours(p, device, *colours))) break;
            done += ", colours " + value;
        } else {
            return Refused("unknown option " + Quoted(option) + " for lighting");
        }
    }
    // The cycle is set after every colour edit, as for the keyboard.
    if (edits.result && cycle) edits.Add(SetLightCycle(p, device, *cycle));
    return Outcome(edits.result, done, family);
}

SettingOutcome SetProgram(Profile& p, const std::vector<std::string>& w) {
    // Everything after "program" must be one word, so a name with blanks has to be quoted.
    if (w.size() > 2) return Refused("usage: program [NAME] (quote a name with blanks)");
    // Without a name the link is cleared with an empty name; the outcome names no device.
    const std::u16string name = w.size() == 2 ? Utf8ToUtf16(w[1]) : u"";
    return Outcome(LinkProgram(p, name), name.empty() ? "linked program: none" : "linked program: " + w[1],
                   DeviceFamily::None);
}

}  // namespace

SettingOutcome ChangeSetting(Profile& profile, const std::vector<std::string>& words, const SettingContext& context) {
    if (words.empty()) return Refused("no setting given");
    const std::string& what = words[0];
    // Every setter gets all the words, its own name in w[0] included, so their word counts include
    // it; dpi-color is taken as dpi-colour.
    if (what == "dpi") return SetDpi(profile, words);
    if (what == "dpi-colour" || what == "dpi-color") return SetDpiColourSetting(profile, words);
    if (what == "dpi-level") return SetDpiLevel(profile, words);
    if (what == "xy-separate") return SetXySeparateSetting(profile, words);
    if (what == "rate") return SetRate(profile, words);
    if (what == "button") return SetButton(profile, words, context);
    if (what == "key") return SetKey(profile, words, context);
    if (what == "lighting") return SetLighting(profile, words);
    if (what == "program") return SetProgram(profile, words);
    return Refused("unknown setting " + Quoted(what) + " (pexonctl set --help lists them)");
}

}  // namespace pexon::cli
