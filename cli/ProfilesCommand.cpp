// pexonctl profiles: list, show, export and import the user's profiles. Every run first does
// what the main window does when it opens (load pro.dct, make the two first profiles of a
// fresh data folder, pick the current one), so a fresh folder gets its profiles stored.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "catalogue/GlobalVars.h"
#include "cli/Commands.h"
#include "cli/CoreSetup.h"
#include "cli/NumberArg.h"
#include "macro/MacroLibrary.h"
#include "platform/Text.h"
#include "profiles/ProfileExchange.h"
#include "profiles/ProfileStore.h"

namespace pexon::cli {
namespace {

using nlohmann::json;

constexpr const char* kUsage =
    "usage: pexonctl profiles list\n"
    "       pexonctl profiles show ID\n"
    "       pexonctl profiles export ID FILE.bk\n"
    "       pexonctl profiles import FILE.bk [--into ID]\n"
    "IDs are decimal or 0x hexadecimal.\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

template <typename T, size_t N>
json Array(const T (&values)[N]) {
    json list = json::array();
    for (const T& v : values) list.push_back(v);
    return list;
}

std::string Hex(const uint8_t* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

json KeyEntryJson(const KeyEntry& k) {
    return {
        {"funid", k.funid},
        {"kind", KindOf(k.funid)},
        {"value", ValueOf(k.funid)},
        {"rect", {{"left", k.rc.left}, {"top", k.rc.top}, {"right", k.rc.right}, {"bottom", k.rc.bottom}}},
        {"matrixIndex", k.nMatrixIndex},
        {"macroId", k.dwMacroId},
        {"modifier", k.bModifier},
        {"key1", k.key1},
        {"key2", k.key2},
        {"modifierVk", k.bModifierVk},
        {"param", k.dwParam},
        {"fnSlot", k.nFnSlot},
        {"fn",
         {
             {"funid", k.fn.funid},
             {"kind", KindOf(k.fn.funid)},
             {"value", ValueOf(k.fn.funid)},
             {"reserved44", Hex(k.fn.reserved1, sizeof k.fn.reserved1)},
             {"macroId", k.fn.dwMacroId},
             {"modifier", k.fn.bModifier},
             {"key1", k.fn.key1},
             {"key2", k.fn.key2},
             {"modifierVk", k.fn.bModifierVk},
             {"param", k.fn.dwParam},
             {"reserved76", Hex(k.fn.reserved2, sizeof k.fn.reserved2)},
         }},
    };
}

template <size_t N>
json KeyEntriesJson(const KeyEntry (&entries)[N]) {
    json list = json::array();
    for (const KeyEntry& k : entries) list.push_back(KeyEntryJson(k));
    return list;
}

template <size_t N>
json LedModesJson(const LedMode (&modes)[N]) {
    json list = json::array();
    for (const LedMode& m : modes) {
        list.push_back({
            {"speed", m.speed},
            {"brightness", m.brightness},
            {"direction", m.direction},
            {"option", m.option},
            {"colours", Array(m.colour)},
            {"colourMask", m.colourMask},
            {"colourIndex", m.colourIndex},
            {"extra", m.extra},
        });
    }
    return list;
}

json HeaderJson(const Profile& p) {
    return {
        {"reserved0", p.reserved0},
        {"magic", p.dwMagicNumber},
        {"profileId", p.profileId},
        {"linkedProgram", Utf16ToUtf8(LinkedProgram(p))},
        {"name", Utf16ToUtf8(ProfileName(p))},
        {"reserved572", Hex(p.reserved1, sizeof p.reserved1)},
        {"keyboardModeSelector", p.kbLedModeSel},
    };
}

json KeyboardJson(const ProfileKeyboard& kb) {
    json colours = json::array();
    for (const auto& group : kb.groupColours) colours.push_back(Array(group));
    return {
        {"keyLayer", kb.keyLayer},
        {"reserved620", kb.reserved1},
        {"keys", KeyEntriesJson(kb.keys)},
        {"curLedMode", kb.curLedMode},
        {"ledModes", LedModesJson(kb.ledModes)},
        {"mode2Off", kb.mode2Off},
        {"curGameGroup", kb.curGameGroup},
        {"groupChanged", Array(kb.groupChanged)},
        {"reserved13657", Hex(kb.reserved2, sizeof kb.reserved2)},
        {"groupColours", colours},
        {"gestures", KeyEntriesJson(kb.gestures)},
        {"group1Colour", kb.group1Colour},
        {"group3Colour", kb.group3Colour},
    };
}

json MouseJson(const ProfileMouse& ms) {
    json keys = json::array();
    for (const auto& mode : ms.keys) keys.push_back(KeyEntriesJson(mode));
    json dpi = json::array();
    for (const DpiLevel& level : ms.dpi) {
        dpi.push_back({{"x", level.x}, {"y", level.y}, {"colour", level.colour}, {"disabled", level.disabled}});
    }
    const SysMouseParams& s = ms.sysParams;
    return {
        {"curKeyMode", ms.curKeyMode},
        {"reserved23232", ms.reserved},
        {"keys", keys},
        {"sysParams",
         {{"wheelLines", s.wheelLines},
          {"doubleClickTime", s.doubleClickTime},
          {"pointerSpeed", s.pointerSpeed},
          {"pointerPrecision", s.pointerPrecision},
          {"pointerTrails", s.pointerTrails}}},
        {"sensorId", ms.sensorId},
        {"dpiLevels", dpi},
        {"xySeparate", ms.xySeparate},
        {"rates", Array(ms.rate)},
        {"curLedMode", ms.curLedMode},
        {"ledModes", LedModesJson(ms.ledModes)},
        {"extraLight", ms.extraLight},
    };
}

json PadJson(const ProfilePad& pad) {
    return {{"curLedMode", pad.curLedMode}, {"ledModes", LedModesJson(pad.ledModes)}};
}

json ProfileJson(const Profile& p, bool current) {
    return {
        {"current", current},
        {"header", HeaderJson(p)},
        {"keyboard", KeyboardJson(p.kb)},
        {"mouse", MouseJson(p.ms)},
        {"pad", PadJson(p.pad)},
    };
}

void PrintMessage(std::u16string_view text) { std::fprintf(stderr, "pexonctl: %s\n", Utf16ToUtf8(text).c_str()); }

// The macro library's messages while a profile is exported or imported; nothing asks for
// a confirmation here.
class PrintedLibraryMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view text) override { PrintMessage(text); }
    bool ConfirmMsg(std::u16string_view text) override {
        PrintMessage(text);
        return false;
    }
};

void PrintJson(const json& value) { std::printf("%s\n", value.dump(2).c_str()); }

int List(const CProfileStore& store) {
    json list = json::array();
    for (size_t i = 0; i < store.Count(); ++i) {
        const Profile& p = *store.ProfileAt(i);
        list.push_back({{"index", i},
                        {"profileId", p.profileId},
                        {"name", Utf16ToUtf8(ProfileName(p))},
                        {"current", &p == store.Current()}});
    }
    PrintJson(list);
    return 0;
}

Profile* FindProfile(const CProfileStore& store, const std::string& idText) {
    const std::optional<uint32_t> id = ParseNumberArg(idText);
    if (!id) {
        std::fprintf(stderr, "pexonctl: '%s' is not a profile id\n", idText.c_str());
        return nullptr;
    }
    Profile* p = store.FindById(*id);
    if (p == nullptr) std::fprintf(stderr, "pexonctl: no profile with id %s\n", idText.c_str());
    return p;
}

}  // namespace

int RunProfilesCommand(const Args& args) {
    if (args.empty()) return Usage();
    const std::string& verb = args[0];
    const bool known = (verb == "list" && args.size() == 1) || (verb == "show" && args.size() == 2) ||
                       (verb == "export" && args.size() == 3) ||
                       (verb == "import" && (args.size() == 2 || (args.size() == 4 && args[2] == "--into")));
    if (!known) return Usage();
    if ((verb == "show" || verb == "export") && !ParseNumberArg(args[1])) return Usage();
    if (verb == "import" && args.size() == 4 && !ParseNumberArg(args[3])) return Usage();

    if (!SetUpCore()) return 1;
    CProfileStore store(gVar.DataFolder);
    if (store.OpenAtStartUp()) {
        // A fresh (or damaged) folder got its first profiles: keep them.
        if (!store.SaveProfiles()) std::fputs("pexonctl: the profiles could not be stored\n", stderr);
        store.WriteCurrentId();
    }

    if (verb == "list") return List(store);

    if (verb == "show") {
        const Profile* p = FindProfile(store, args[1]);
        if (p == nullptr) return 1;
        PrintJson(ProfileJson(*p, p == store.Current()));
        return 0;
    }

    MacroList macros;
    PrintedLibraryMessages messages;
    CMacroLibrary library(macros, messages);
    library.Load();

    if (verb == "export") {
        const Profile* p = FindProfile(store, args[1]);
        if (p == nullptr) return 1;
        return ExportProfile(*p, macros, args[2], PrintMessage) ? 0 : 1;
    }

    // import
    Profile* target = args.size() == 4 ? FindProfile(store, args[3]) : store.Current();
    if (target == nullptr) {
        if (args.size() == 2) std::fputs("pexonctl: there is no current profile\n", stderr);
        return 1;
    }
    if (ImportProfile(*target, args[1], library, PrintMessage) != ImportResult::Imported) return 1;
    if (!store.SaveProfiles()) {
        std::fputs("pexonctl: the imported profile could not be stored\n", stderr);
        return 1;
    }
    store.WriteCurrentId();
    return 0;
}

}  // namespace pexon::cli
