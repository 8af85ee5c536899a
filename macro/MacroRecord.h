// The macro record: one named sequence of key and mouse-button events. The same 834-byte
// image is kept in memory, stored (rotated) in .mck files, embedded in exported profiles and
// handed to the device drivers, so the layout is fixed byte for byte.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pexon {

// Other layers copy the record byte for byte between memory and files (exported profiles),
// which gives the little-endian file image only on a little-endian host.
static_assert(std::endian::native == std::endian::little, "macro records are stored as little-endian images");

constexpr uint32_t kMacroMagic = 0xFAFB88A0;
constexpr size_t kMacroEventSlots = 91;
constexpr size_t kMacroNameUnits = 40;     // the field, terminating zero included
constexpr size_t kMacroNameMaxUnits = 39;  // what a name may hold
constexpr uint32_t kMacroOptionsDirty = 0x40000000;
constexpr uint32_t kMacroEventsDirty = 0x80000000;
constexpr uint32_t kMacroDirtyBits = kMacroOptionsDirty | kMacroEventsDirty;

// The mouse actions a macro may hold, 0xF0 + i for bit i of the MacroHasMsKey mask.
constexpr uint16_t kMacroMouseFirst = 0xF0;  // left button
constexpr uint16_t kMacroMouseLast = 0xF6;   // wheel down

enum MacroLoopMode : uint32_t {
    kLoopCounted = 0,  // play wLoopCount times (the editor's count radio)
    kLoopThird = 1,    // a mode of the device the editor never chooses, kept when a file has it
    kLoopSecond = 2,   // play while the key is held (the editor's "while held" radio)
};

#pragma pack(push, 1)
struct MacroEvent {
    uint16_t wKey;     // 0: key code; 0 ends the list
    uint16_t wDown;    // 2: 1 press, 0 release
    uint32_t dwDelay;  // 4: pause in ms after this event
};

struct MacroRecord {
    uint32_t dwMagicNumber;              // 0
    uint32_t dwMacroId;                  // 4: top byte 0
    uint32_t dwDirtyFlags;               // 8: kMacroOptionsDirty / kMacroEventsDirty
    uint32_t bAutoDelay;                 // 12
    uint32_t dwLoopMode;                 // 16: MacroLoopMode
    char16_t szName[kMacroNameUnits];    // 20: UTF-16LE, at most 39 units and a 0
    uint32_t dwBufferId;                 // 100: device buffer during an apply, else 0
    uint16_t wLoopCount;                 // 104: plays in loop mode 0
    MacroEvent events[kMacroEventSlots];  // 106
};
#pragma pack(pop)

static_assert(sizeof(MacroEvent) == 8);
static_assert(offsetof(MacroEvent, wKey) == 0);
static_assert(offsetof(MacroEvent, wDown) == 2);
static_assert(offsetof(MacroEvent, dwDelay) == 4);

constexpr size_t kMacroRecordSize = 834;
static_assert(sizeof(MacroRecord) == kMacroRecordSize);
static_assert(offsetof(MacroRecord, dwMagicNumber) == 0);
static_assert(offsetof(MacroRecord, dwMacroId) == 4);
static_assert(offsetof(MacroRecord, dwDirtyFlags) == 8);
static_assert(offsetof(MacroRecord, bAutoDelay) == 12);
static_assert(offsetof(MacroRecord, dwLoopMode) == 16);
static_assert(offsetof(MacroRecord, szName) == 20);
static_assert(offsetof(MacroRecord, dwBufferId) == 100);
static_assert(offsetof(MacroRecord, wLoopCount) == 104);
static_assert(offsetof(MacroRecord, events) == 106);

using MacroBytes = std::array<uint8_t, kMacroRecordSize>;

// A zeroed record (no magic: not valid until filled).
MacroRecord EmptyMacroRecord();

// magic, a new id from `newId` (NewTimeId by default), auto-delay on, counted mode once,
// the name cut to 39 units, everything else 0.
MacroRecord NewMacroRecord(std::u16string_view name);
MacroRecord NewMacroRecord(std::u16string_view name, uint32_t dwMacroId);

// The name held in szName: up to the first 0 unit, never more than 39 units, so a field
// without its terminating zero is never read past.
std::u16string MacroName(const MacroRecord& record);
// Stores the name cut to 39 units (without splitting a surrogate pair) and zero-fills the
// rest of the field.
void SetMacroName(MacroRecord& record, std::u16string_view name);

// The events of the list: the slots before the first wKey 0, at most 91.
size_t MacroEventCount(const MacroRecord& record);
MacroEvent MacroEventAt(const MacroRecord& record, size_t index);
void SetMacroEventAt(MacroRecord& record, size_t index, const MacroEvent& event);

// The plain little-endian image of a record and back (embedded as is in exported profiles).
MacroBytes MacroRecordToBytes(const MacroRecord& record);
MacroRecord MacroRecordFromBytes(std::span<const uint8_t, kMacroRecordSize> bytes);

// .mck files hold the image with every byte rotated left by this many bits; reading rotates
// back. The amount is the same for every byte and every file.
constexpr int kMckRotateBits = 3;

// The 834 bytes of a .mck file. The unsaved-change bits never reach a file.
MacroBytes EncodeMacroFile(const MacroRecord& record);
MacroRecord DecodeMacroFile(std::span<const uint8_t, kMacroRecordSize> bytes);

enum class MacroCheck {
    Valid,
    BadMagic,
    UnsupportedKey,  // a mouse action whose bit is clear in the MacroHasMsKey mask
};
MacroCheck CheckMacroRecord(const MacroRecord& record, uint32_t mask);

}  // namespace pexon
