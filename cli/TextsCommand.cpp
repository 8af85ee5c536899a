// pexonctl texts [--file PATH]: every language text, keyed and in the program's own order,
// as the program reads them from text.xml in its program folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "app/TextKeys.h"
#include "app/TextTable.h"
#include "cli/Commands.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace pexon::cli {
namespace {

constexpr const char* kTextsUsage = "usage: pexonctl texts [--file PATH]\n";

std::filesystem::path DefaultTextFile() {
    const std::filesystem::path folder = ProgramFolderPath();
    if (auto found = FindFileNoCase(folder, "text.xml")) return *found;
    return folder / "text.xml";
}

}  // namespace

int RunTextsCommand(const Args& args) {
    std::filesystem::path file;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--file" && i + 1 < args.size() && file.empty()) {
            file = args[++i];
        } else {
            std::fputs(kTextsUsage, stderr);
            return 2;
        }
    }
    if (file.empty()) file = DefaultTextFile();

    TextTable table;
    const TextLoadResult result = table.Load(file);
    if (result.status != TextLoadStatus::Loaded) {
        // The program itself stays silent and shows every text empty; say why here.
        std::fprintf(stderr, "pexonctl: %s: %s\n", file.string().c_str(), result.detail.c_str());
        return 1;
    }

    nlohmann::ordered_json texts = nlohmann::ordered_json::object();
    for (const std::string& key : TextKeys()) texts[key] = Utf16ToUtf8(table.Get(key));
    const std::string out = texts.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

}  // namespace pexon::cli
