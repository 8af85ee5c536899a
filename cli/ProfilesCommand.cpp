// pexonctl profiles: list, show, export and import the user's profiles. Every run first does
// what the main window does when it opens (load pro.dct, make the two first profiles of a
// fresh data folder, pick the current one), so a fresh folder gets its profiles stored.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "catalogue/GlobalVars.h"
#include "app/TextTable.h"
#include "cli/CliMacroLibrary.h"
#include "macro/ProgramNameSources.h"
#include "cli/Commands.h"
#include "cli/FileProblem.h"
#include "cli/ProfileOpen.h"
#include "keys/FunctionName.h"
#include "cli/CoreSetup.h"
#include "cli/NumberArg.h"
#include "macro/MacroLibrary.h"
#include "platform/Text.h"
#include "profiles/ProfileExchange.h"
#include "profiles/ProfileStore.h"
#include "profiles/edits/ProfileEdits.h"

namespace pexon::cli {
namespace {

using nlohmann::json;

// The help text, printed to stdout with exit code 0 for --help or help; the word counts it
// promises are enforced by kForms and the id checks in RunProfilesCommand, so a change to one
// needs the other.
constexpr const char* kUsage =
    "usage: pexonctl profiles list\n"
    "       pexonctl profiles show ID\n"
    "       pexonctl profiles add NAME          a new profile with the catalogue's defaults,\n"
    "                                           made current\n"
    "       pexonctl profiles rename ID NAME\n"
    "       pexonctl profiles delete ID         (one profile always stays)\n"
    "       pexonctl profiles select ID         make it the current profile\n"
    "       pexonctl profiles export ID FILE.bk\n"
    "       pexonctl profiles import FILE.bk [--into ID]\n"
    "                                           replaces the settings of that profile (default:\n"
    "                                           the current one), which keeps its id and name;\n"
    "                                           the macros its keys run join the macro library\n"
    "IDs are decimal or 0x hexadecimal; names hold at most 19 characters.\n";

// Reports a malformed command line on stderr and returns exit code 2, which keeps usage errors
// apart from failures met while running, which return 1.
int Usage(const std::string& why) {
    std::fprintf(stderr, "pexonctl profiles: %s (pexonctl profiles --help tells the forms)\n", why.c_str());
    return 2;
}

// Copies a fixed-size C array into a JSON array, one element per entry, so the output always has
// exactly N entries, zeros included.
template <typename T, size_t N>
json Array(const T (&values)[N]) {
    json list = json::array();
    for (const T& v : values) list.push_back(v);
    return list;
}

// Renders bytes as lowercase hexadecimal, two digits per byte, high nibble first: {0x3A, 0x05}
// gives "3a05", and a size of 0 gives an empty string; the reserved blocks are shown this way
// without giving their bytes any meaning.
std::string Hex(const uint8_t* bytes, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0xF];
    }
    return text;
}

// One key binding as JSON: the readable function name resolved through names, the raw fields as
// stored, and funid split into kind and value by KindOf and ValueOf; the nested fn entry gets the
// same split.
json KeyEntryJson(const KeyEntry& k, const FunctionNameSources& names) {
    return {
        {"function", Utf16ToUtf8(FunctionName(k, names))},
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
json KeyEntriesJson(const KeyEntry (&entries)[N], const FunctionNameSources& names) {
    json list = json::array();
    for (const KeyEntry& k : entries) list.push_back(KeyEntryJson(k, names));
    return list;
}

// One JSON object per lighting mode, in array order, so an entry's position in the output is its
// mode index.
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

// The report-rate codes read as the rate in hexadecimal (0x1000 is 1000 Hz).
json RatesHz(const uint32_t (&codes)[kProMsKeyModes]) {
    json list = json::array();
    // A second trace: code 0x500 is formatted as the text "500", which std::stoul then reads as
    // decimal 500.
    for (uint32_t code : codes) list.push_back(std::stoul(FormatUtf8("%x", code)));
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

json KeyboardJson(const ProfileKeyboard& kb, const FunctionNameSources& names) {
    // groupColours holds one colour array per group; each group becomes its own inner JSON array.
    json colours = json::array();
    for (const auto& group : kb.groupColours) colours.push_back(Array(group));
    return {
        {"keyLayer", kb.keyLayer},
        {"reserved620", kb.reserved1},
        {"keys", KeyEntriesJson(kb.keys, names)},
        {"curLedMode", kb.curLedMode},
        {"ledModes", LedModesJson(kb.ledModes)},
        {"mode2Off", kb.mode2Off},
        {"curGameGroup", kb.curGameGroup},
        {"groupChanged", Array(kb.groupChanged)},
        {"reserved13657", Hex(kb.reserved2, sizeof kb.reserved2)},
        {"groupColours", colours},
        {"gestures", KeyEntriesJson(kb.gestures, names)},
        {"group1Colour", kb.group1Colour},
        {"group3Colour", kb.group3Colour},
    };
}

json MouseJson(const ProfileMouse& ms, const FunctionNameSources& names) {
    json keys = json::array();
    // ms.keys holds one key table per key mode, so keys is an array of arrays indexed by mode.
    for (const auto& mode : ms.keys) keys.push_back(KeyEntriesJson(mode, names));
    json dpi = json::array();
    for (const DpiLevel& level : ms.dpi) {
        dpi.push_back({{"x", level.x}, {"y", level.y}, {"colour", level.colour}, {"disabled", level.disabled}});
    }
    const SysMouseParams& s = ms.sysParams;
    // Both the raw rate codes and their Hz reading are written, so the stored values stay visible
    // next to the readable ones.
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
        {"ratesHz", RatesHz(ms.rate)},
        {"curLedMode", ms.curLedMode},
        {"ledModes", LedModesJson(ms.ledModes)},
        {"extraLight", ms.extraLight},
    };
}

json PadJson(const ProfilePad& pad) {
    return {{"curLedMode", pad.curLedMode}, {"ledModes", LedModesJson(pad.ledModes)}};
}

// current is passed in because whether a profile is the chosen one is known to the store, not to
// the Profile itself.
json ProfileJson(const Profile& p, bool current, const FunctionNameSources& names) {
    return {
        {"current", current},
        {"header", HeaderJson(p)},
        {"keyboard", KeyboardJson(p.kb, names)},
        {"mouse", MouseJson(p.ms, names)},
        {"pad", PadJson(p.pad)},
    };
}

// The message callback handed to ExportProfile and ImportAndStoreProfile; what they report goes to
// stderr, keeping stdout for results.
void PrintMessage(std::u16string_view text) { std::fprintf(stderr, "pexonctl: %s\n", Utf16ToUtf8(text).c_str()); }

void PrintJson(const json& value) { std::printf("%s\n", value.dump(2).c_str()); }

// index is the position in the store's list, not the id; the current profile is found by comparing
// addresses with store.Current().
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

// Both failures print their own reason and return nullptr, so a caller only has to return 1.
Profile* FindProfile(const CProfileStore& store, const std::string& idText) {
    const std::optional<uint32_t> id = ParseNumberArg(idText);
    if (!id) {
        std::fprintf(stderr, "pexonctl: invalid id '%s'\n", idText.c_str());
        return nullptr;
    }
    Profile* p = store.FindById(*id);
    if (p == nullptr) std::fprintf(stderr, "pexonctl: no profile with id %s (pexonctl profiles list)\n", idText.c_str());
    return p;
}

// A profile with id 3 named Work is described as 3 "Work".
std::string Described(const Profile& p) {
    return FormatUtf8("%u \"%s\"", p.profileId, Utf16ToUtf8(ProfileName(p)).c_str());
}

// A refusal of the profile store, in the program's words.
int Refused(ProfileEdit edit) {
    std::fprintf(stderr, "pexonctl: %s\n", Utf16ToUtf8(Text(RefusalTextKey(edit))).c_str());
    return 1;
}

// The name of a new profile: at most 19 characters are kept.
std::u16string NameArg(const std::string& text) {
    std::u16string name = Utf8ToUtf16(text);
    // Warns when the name has kProfileNameUnits or more UTF-16 units; the name itself is returned
    // unchanged.
    if (name.size() >= kProfileNameUnits) {
        std::fprintf(stderr, "pexonctl: the name is cut to %zu characters\n", kProfileNameUnits - 1);
    }
    return name;
}

// The profiles are stored only after the store accepted the new profile; a refusal prints the
// store's reason and writes nothing.
int Add(CProfileStore& store, const std::string& nameText) {
    const ProfileEdit edit = store.AddProfile(NameArg(nameText));
    if (edit != ProfileEdit::Done) return Refused(edit);
    if (!StoreProfiles(store)) return 1;
    std::printf("added %s, now current\n", Described(*store.Current()).c_str());
    return 0;
}

int Rename(CProfileStore& store, Profile& p, const std::string& nameText) {
    // A copy taken before the rename, so the profile in memory gets its old name back when storing
    // fails.
    const Profile before = p;
    if (const EditResult renamed = RenameProfile(p, Utf8ToUtf16(nameText)); !renamed) {
        std::fprintf(stderr, "pexonctl: %s\n", Utf16ToUtf8(renamed.refusal).c_str());
        return 1;
    }
    if (!StoreProfiles(store)) {
        p = before;
        return 1;
    }
    std::printf("renamed %u to \"%s\"\n", p.profileId, Utf16ToUtf8(ProfileName(p)).c_str());
    return 0;
}

int Delete(CProfileStore& store, Profile& p) {
    // The description is built before RemoveProfile, so the message does not read p after the
    // store has removed it.
    const std::string described = Described(p);
    const ProfileEdit edit = store.RemoveProfile(&p);
    if (edit != ProfileEdit::Done) return Refused(edit);
    if (!StoreProfiles(store)) return 1;
    // store.Current() is read after the removal, so the message shows which profile is current
    // afterwards.
    std::printf("deleted %s; current: %s\n", described.c_str(), Described(*store.Current()).c_str());
    return 0;
}

int Select(CProfileStore& store, Profile& p) {
    // Only the file holding the current profile's id is written here; the profile list is not
    // stored again.
    store.SetCurrent(&p);
    if (const StoreResult written = store.WriteCurrentId(); !written) {
        std::fprintf(stderr, "pexonctl: cannot store the current profile's id in %s: %s\n",
                     store.CurrentIdFilePath().c_str(), written.Cause().c_str());
        return 1;
    }
    std::printf("current: %s\n", Described(p).c_str());
    return 0;
}

// into selects the profile named after --into; otherwise the import goes into the current profile.
int Import(CProfileStore& store, const Args& args, bool into) {
    Profile* target = into ? FindProfile(store, args[3]) : store.Current();
    if (target == nullptr) {
        // FindProfile has already printed why it failed, so only the missing-current case needs a
        // message here.
        if (!into) std::fputs("pexonctl: there is no current profile\n", stderr);
        return 1;
    }
    CliMacroLibrary library;
    const MacroList& macros = library.Macros();
    // Counted before the import, so the difference afterwards is the number of macros the imported
    // keys brought into the library.
    const size_t macrosBefore = macros.Count();
    const ImportResult result = ImportAndStoreProfile(store, *target, args[1], library.Library(), PrintMessage);
    // Only an unopenable or empty file is explained through ReadProblem; other results return 1
    // without a message of their own here.
    if (result == ImportResult::CannotOpen || result == ImportResult::Empty) {
        std::fprintf(stderr, "pexonctl: %s\n", ReadProblem(args[1]).c_str());
    }
    if (result != ImportResult::Imported) return 1;
    std::printf("imported %s into %s: its settings replaced, its id and name kept", args[1].c_str(),
                Described(*target).c_str());
    if (macros.Count() > macrosBefore) std::printf("; %zu macro(s) added to the library", macros.Count() - macrosBefore);
    std::printf("\n");
    return 0;
}

}  // namespace

// Every syntax check, id syntax included, runs before SetUpCore and OpenProfiles, so a malformed
// command line exits with 2 without touching the data folder.
int RunProfilesCommand(const Args& args) {
    if (args.empty()) return Usage("no sub-command");
    const std::string& verb = args[0];
    if (verb == "--help" || verb == "help") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    struct Form {
        const char* verb;
        size_t words;
    };
    // words counts the verb together with its arguments: "rename 3 Work" is 3 words; import has a
    // 2-word form, and its 4-word form is accepted through importInto.
    static constexpr Form kForms[] = {{"list", 1},   {"show", 2},   {"add", 2},    {"rename", 3},
                                      {"delete", 2}, {"select", 2}, {"export", 3}, {"import", 2}};
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        if (verb == f.verb) form = &f;
    }
    if (form == nullptr) return Usage("unknown sub-command '" + verb + "'");
    // "import a.bk --into 0x10" has 4 words with --into at index 2, so it passes the word count
    // that the plain import form would fail.
    const bool importInto = verb == "import" && args.size() == 4 && args[2] == "--into";
    if (args.size() != form->words && !importInto) {
        // An import with extra words names the third word as unknown: "import a.bk extra" reports
        // 'extra'.
        if (verb == "import" && args.size() > 2) return Usage("unknown argument '" + args[2] + "'");
        // Too few words reports a missing argument; too many names the first word past the form,
        // args[form->words].
        return Usage(args.size() < form->words ? verb + ": missing argument" : verb + ": unexpected argument '" +
                                                                                    args[form->words] + "'");
    }
    const bool takesId = verb == "show" || verb == "rename" || verb == "delete" || verb == "select" || verb == "export";
    if (takesId && !ParseNumberArg(args[1])) return Usage("invalid id '" + args[1] + "'");
    if (importInto && !ParseNumberArg(args[3])) return Usage("invalid id '" + args[3] + "'");

    if (!SetUpCore()) return 1;
    CProfileStore store(gVar.DataFolder);
    if (!OpenProfiles(store)) return 1;

    // These three verbs need no lookup of args[1] as an id: list takes none, add takes a name, and
    // import takes a file.
    if (verb == "list") return List(store);
    if (verb == "add") return Add(store, args[1]);
    if (verb == "import") return Import(store, args, importInto);

    // Each remaining verb (show, rename, delete, select, export) names a profile id in args[1].
    Profile* p = FindProfile(store, args[1]);
    if (p == nullptr) return 1;
    if (verb == "show") {
        CliMacroLibrary library;
        // The macro library is loaded so that keys which run macros can be shown with the macro's
        // name.
        PrintJson(ProfileJson(*p, p == store.Current(), CProgramNameSources(library.Macros())));
        return 0;
    }
    if (verb == "rename") return Rename(store, *p, args[2]);
    if (verb == "delete") return Delete(store, *p);
    if (verb == "select") return Select(store, *p);

    // export
    CliMacroLibrary library;
    // On failure WriteProblem explains what stopped the write to that path; the exit code is 1.
    if (!ExportProfile(*p, library.Macros(), args[2], PrintMessage)) {
        std::fprintf(stderr, "pexonctl: %s\n", WriteProblem(args[2]).c_str());
        return 1;
    }
    std::printf("exported %s to %s\n", Described(*p).c_str(), args[2].c_str());
    return 0;
}

}  // namespace pexon::cli
