// pexonctl macros: the macro library from the command line, through the same operations the
// macro editor uses.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "macro/ProgramNameSources.h"
#include "cli/Commands.h"
#include "cli/FileProblem.h"
#include "cli/CoreSetup.h"
#include "cli/NumberArg.h"
#include "macro/MacroLibrary.h"
#include "keys/KeyName.h"
#include "macro/MacroSettings.h"
#include "platform/Text.h"

namespace pexon::cli {
namespace {

// Printed whole by Usage when the words after "macros" fit none of these forms.
constexpr const char* kMacrosUsage =
    "usage: pexonctl macros list\n"
    "       pexonctl macros show ID|NAME\n"
    "       pexonctl macros import FILE.mck [--folder PATH]\n"
    "       pexonctl macros export ID|NAME FILE.mck\n"
    "IDs are decimal or 0x hex; NAME is a macro's name anywhere in the library; PATH is a folder\n"
    "of the library such as \"games/fps\".\n";

// Messages for the user go to standard error; nothing is ever confirmed without a person.
class StderrMessages : public LibraryMessages {
public:
    void ShowMsg(std::u16string_view text) override { std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str()); }
    // The question is printed like any message and answered no, so any step of the library that
    // asks for confirmation is declined.
    bool ConfirmMsg(std::u16string_view text) override {
        std::fprintf(stderr, "%s\n", Utf16ToUtf8(text).c_str());
        return false;
    }
};

// Returns 2 for a command typed wrongly, apart from Fail's 1 for a command that was understood but
// not carried out.
int Usage() {
    std::fputs(kMacrosUsage, stderr);
    return 2;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "pexonctl: %s\n", why.c_str());
    return 1;
}

// "a/b" for a macro in folder b inside folder a; "" at the root.
std::string FolderOf(const CTreeItem& item) {
    std::string folder;
    // Walks from the macro's parent up to, but not including, the item with no parent, putting
    // each label in front: in fps inside games it gives "fps", then "games/fps"; for a macro at
    // the root the loop never runs and gives "".
    for (const CTreeItem* p = item.Parent(); p && p->Parent(); p = p->Parent()) {
        const std::string label = Utf16ToUtf8(p->data.label);
        folder = folder.empty() ? label : label + "/" + folder;
    }
    return folder;
}

std::vector<CTreeItem*> MacroItems(CMacroLibrary& library) {
    std::vector<CTreeItem*> items;
    CMacroTree::ForEach(library.Tree().Root(), [&items](CTreeItem& item) {
        if (item.IsMacro()) items.push_back(&item);
    });
    return items;
}

// The macro named by an id, or else by its name; reports what went wrong.
CTreeItem* FindMacro(CMacroLibrary& library, const std::string& which) {
    const std::vector<CTreeItem*> items = MacroItems(library);
    // An id is tried first; a text that reads as a number but matches no macro's value falls
    // through to the name search, so a macro named "12" is still found when no id is 12.
    if (const auto id = ParseNumberArg(which)) {
        for (CTreeItem* item : items) {
            if (item->data.value == *id) return item;
        }
    }
    const std::u16string name = Utf8ToUtf16(which);
    std::vector<CTreeItem*> found;
    for (CTreeItem* item : items) {
        if (EqualsNoCase(item->data.label, name)) found.push_back(item);
    }
    // Names match without case across all folders; one match is the macro, while none or several
    // print the reason here and return null, so callers just return 1.
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        Fail("no macro '" + which + "'");
    } else {
        Fail("several macros are called '" + which + "'; give the id");
    }
    return nullptr;
}

// A folder of the tree by its path of labels; the root for an empty path.
CTreeItem* FindFolder(CMacroLibrary& library, const std::string& relative) {
    CTreeItem* folder = library.Tree().Root();
    size_t start = 0;
    // After the last part start becomes size + 1, which ends the loop only once the text after the
    // final slash, or an empty path, has been handled.
    while (start <= relative.size()) {
        const size_t slash = relative.find('/', start);
        const std::string part = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        start = slash == std::string::npos ? relative.size() + 1 : slash + 1;
        // Empty parts and "." are skipped, so "games//fps/" finds the same folder as "games/fps",
        // and an empty path gives the root.
        if (part.empty() || part == ".") continue;
        CTreeItem* child = library.Tree().FindChild(folder, Utf8ToUtf16(part));
        if (!child || !child->IsFolder()) return nullptr;
        folder = child;
    }
    return folder;
}

// The macro's place in the tree beside the record's own fields, and each event with its key's
// readable name next to the raw codes; any non-zero wDown reads as a press.
nlohmann::json RecordJson(const MacroRecord& r, const CTreeItem& item, const KeyTexts& texts) {
    nlohmann::json events = nlohmann::json::array();
    const size_t count = MacroEventCount(r);
    for (size_t i = 0; i < count; ++i) {
        const MacroEvent e = MacroEventAt(r, i);
        // The key's name as the macro editor shows it, beside the raw codes.
        events.push_back({{"key", Utf16ToUtf8(KeyName(e.wKey, texts))},
                          {"action", e.wDown ? "press" : "release"},
                          {"wKey", e.wKey},
                          {"wDown", e.wDown},
                          {"dwDelay", e.dwDelay}});
    }
    return {
        {"name", Utf16ToUtf8(item.data.label)},
        {"folder", FolderOf(item)},
        {"dwMagicNumber", r.dwMagicNumber},
        {"dwMacroId", r.dwMacroId},
        {"dwDirtyFlags", r.dwDirtyFlags},
        {"bAutoDelay", r.bAutoDelay},
        {"dwLoopMode", r.dwLoopMode},
        {"szName", Utf16ToUtf8(MacroName(r))},
        {"dwBufferId", r.dwBufferId},
        {"wLoopCount", r.wLoopCount},
        {"events", events},
    };
}

int List(CMacroLibrary& library) {
    nlohmann::json list = nlohmann::json::array();
    for (const CTreeItem* item : MacroItems(library)) {
        // Looked up only for the event count; a macro whose record is missing lists 0 events
        // instead of failing the list.
        const MacroRecord* record = library.List().FindById(item->data.value);
        list.push_back({{"id", item->data.value},
                        {"name", Utf16ToUtf8(item->data.label)},
                        {"folder", FolderOf(*item)},
                        {"events", record ? MacroEventCount(*record) : 0}});
    }
    std::printf("%s\n", list.dump(2).c_str());
    return 0;
}

int Show(CMacroLibrary& library, const Args& args) {
    if (args.size() != 2) return Usage();
    const CTreeItem* item = FindMacro(library, args[1]);
    if (!item) return 1;
    const MacroRecord* record = library.List().FindById(item->data.value);
    if (!record) return Fail("the macro's record is missing");
    std::printf("%s\n", RecordJson(*record, *item, CProgramNameSources(library.List())).dump(2).c_str());
    return 0;
}

int Import(CMacroLibrary& library, const Args& args) {
    std::optional<std::string> folder;
    std::optional<std::string> file;
    // "--folder PATH" may come before or after the file; a repeated --folder keeps the last path,
    // a second file is a usage error, and a final "--folder" with no value is taken as the file.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--folder" && i + 1 < args.size()) {
            folder = args[++i];
        } else if (!file) {
            file = args[i];
        } else {
            return Usage();
        }
    }
    if (!file) return Usage();
    CTreeItem* parent = library.Tree().Root();
    if (folder) {
        parent = FindFolder(library, *folder);
        if (!parent && !MacroDirEnabled()) return Fail("this macro library has no folders (option MacroDir is 0)");
        if (!parent) return Fail("no folder '" + *folder + "' in the macro library");
    }
    // ImportMacro is given only the file, so the folder reaches it through the selection; the
    // selection afterwards is read back, and must be a macro, as the imported one.
    library.Tree().SelectItem(parent);
    // The library has said what went wrong in its own words; add the file and the system's reason.
    if (!library.ImportMacro(std::filesystem::path(*file))) return Fail(ReadProblem(*file));
    const CTreeItem* item = library.Tree().GetSelectedItem();
    if (!item || !item->IsMacro()) return Fail("import failed");
    nlohmann::json out = {{"id", item->data.value},
                          {"name", Utf16ToUtf8(item->data.label)},
                          {"folder", FolderOf(*item)}};
    std::printf("%s\n", out.dump(2).c_str());
    return 0;
}

int Export(CMacroLibrary& library, const Args& args) {
    if (args.size() != 3) return Usage();
    CTreeItem* item = FindMacro(library, args[1]);
    if (!item) return 1;
    // ExportMacro is given only the path, so the macro to write is chosen by selecting it first.
    library.Tree().SelectItem(item);
    if (!library.ExportMacro(std::filesystem::path(args[2]))) return Fail(WriteProblem(args[2]));
    return 0;
}

}  // namespace

int RunMacrosCommand(const Args& args) {
    if (args.empty()) return Usage();
    const std::string& sub = args[0];
    if (sub != "list" && sub != "show" && sub != "import" && sub != "export") return Usage();
    if (sub == "list" && args.size() != 1) return Usage();
    // The sub-command and list's word count are checked before SetUpCore, so a mistyped command
    // returns 2 without setting anything up.
    if (!SetUpCore()) return 1;

    StderrMessages messages;
    // list is declared before library, so it outlives the library built on it.
    MacroList list;
    CMacroLibrary library(list, messages);
    library.Load();
    if (sub == "list") return List(library);
    if (sub == "show") return Show(library, args);
    if (sub == "import") return Import(library, args);
    return Export(library, args);
}

}  // namespace pexon::cli
