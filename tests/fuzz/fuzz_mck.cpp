// A .mck file from anywhere, through the reader's in-memory entry (the file reader only opens
// a regular file and reads its first 834 bytes into it): checked, decoded, encoded again and
// put through the editor's rules. Whatever it holds, nothing may crash, a record is never
// read past its 834 bytes, and a record that passes the checks keeps passing them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "macro/EventLines.h"
#include "macro/MacroFileReader.h"
#include "macro/MacroRecord.h"

using namespace pexon;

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

    // A record the reader accepts is saved and read back as an accepted record.
    if (checked.status == MacroReadStatus::Ok) {
        const MacroBytes saved = EncodeMacroFile(checked.record);
        if (CheckMacroFileBytes(saved, mask).status != MacroReadStatus::Ok) std::abort();
    }
    return 0;
}
