// A .mck file from anywhere: decoded and checked on its own, loaded as a file of the macro
// library, and imported as a chosen file. Whatever it holds, nothing may crash, a record is
// never read past its 834 bytes, and nothing is written outside the macro folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "FuzzScratch.h"
#include "catalogue/GlobalVars.h"
#include "macro/EventLines.h"
#include "macro/MacroFileReader.h"
#include "macro/MacroLibrary.h"
#include "macro/MacroRecord.h"

using namespace pexon;
namespace fs = std::filesystem;

namespace {

using fuzz::QuietMessages;

const fs::path& TopFolder() { return fuzz::ScratchFolder("mck"); }

void WriteFile(const fs::path& path, const uint8_t* data, size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t mask = size > 0 ? data[0] & 0x7F : 0;

    // The record alone.
    const MacroReadResult checked = CheckMacroFileBytes(std::span<const uint8_t>(data, size), mask);
    if (size >= kMacroRecordSize) {
        MacroRecord record = DecodeMacroFile(std::span<const uint8_t, kMacroRecordSize>(data, kMacroRecordSize));
        if (MacroName(record).size() > kMacroNameMaxUnits) std::abort();
        if (MacroEventCount(record) > kMacroEventSlots) std::abort();
        const MacroBytes again = EncodeMacroFile(record);
        // Everything but the unsaved-change bits comes back as it was.
        MacroRecord back = DecodeMacroFile(again);
        if (back.dwDirtyFlags != (record.dwDirtyFlags & ~kMacroDirtyBits)) std::abort();
        PassThroughEditor(record, 32, 65535);
        if (MacroEventCount(record) > 32) std::abort();
        (void)CheckMacroRecord(record, mask);
    } else if (checked.status != MacroReadStatus::TooShort) {
        std::abort();
    }

    // As a file of the library, and as a file chosen for import.
    const fs::path data_folder = TopFolder() / "data";
    fs::remove_all(TopFolder());
    WriteFile(data_folder / "Mac" / "fuzz.mck", data, size);
    WriteFile(TopFolder() / "in" / "picked.mck", data, size);
    gVar.DataFolder = data_folder;
    gVar.MacroDir = 1;
    gVar.MacroHasMsKey = static_cast<int32_t>(mask);
    hwParam.nMaxEvents = 32;
    hwParam.nMaxLoop = 65535;

    MacroList list;
    QuietMessages messages;
    CMacroLibrary library(list, messages);
    library.SetIdSource([] { return 0x123456u; });
    library.Load();
    if (list.Count() > 1) std::abort();
    if (list.Count() == 1 && checked.status != MacroReadStatus::Ok) std::abort();
    library.Tree().SelectItem(nullptr);
    library.ImportMacro(TopFolder() / "in" / "picked.mck");
    library.FlushAll();

    for (const auto& entry : fs::recursive_directory_iterator(TopFolder())) {
        const std::string rel = fs::relative(entry.path(), TopFolder()).string();
        if (rel.rfind("data", 0) != 0 && rel.rfind("in", 0) != 0) std::abort();
    }
    return 0;
}
