// An exported profile (.bk) from anywhere, imported into a real macro library in a folder of
// its own. Whatever the file holds, the import must not crash, must keep the target's id and
// name, and must never write outside the macro folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>

#include "FuzzScratch.h"
#include "catalogue/GlobalVars.h"
#include "macro/MacroLibrary.h"
#include "profiles/ProfileExchange.h"

using namespace pexon;
namespace fs = std::filesystem;

namespace {

using fuzz::QuietMessages;

const fs::path& DataFolder() { return fuzz::ScratchFolder("bk"); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gVar.DataFolder = DataFolder();
    fs::remove_all(DataFolder());
    fs::create_directories(DataFolder());

    MacroList list;
    QuietMessages messages;
    CMacroLibrary library(list, messages);
    library.Load();

    Profile current{};
    current.dwMagicNumber = kProfileMagic;
    current.profileId = 0x123456;
    SetProfileName(current, u"Target");
    uint32_t nextId = 1;
    ImportProfileImage(current, std::span<const uint8_t>(data, size), library, nullptr, [&] { return nextId++; });

    if (current.profileId != 0x123456 || ProfileName(current) != u"Target") std::abort();
    if (list.Count() > kBkMacroSlots) std::abort();
    // Everything written lies directly in the macro folder.
    for (const auto& entry : fs::recursive_directory_iterator(DataFolder())) {
        const fs::path& p = entry.path();
        if (p == DataFolder() / "Mac") continue;
        if (p.parent_path() != DataFolder() / "Mac" || !entry.is_regular_file()) std::abort();
    }
    return 0;
}
