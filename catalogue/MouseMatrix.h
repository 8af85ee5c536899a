// Where the mouse keeps its buttons' codes in its key-matrix report, by firmware (MsFw): the
// macro buffers first, then ten 32-bit slot codes per key mode sent, and at the very end of
// the report a copy of the mouse's six identity bytes. Where the slot codes reach the end of
// the report, the identity copy overwrites the last slots of the last key mode sent: those
// slots can hold no function on that mouse.
#pragma once

#include <cstddef>
#include <optional>

namespace pexon {

constexpr size_t kMouseMatrixShortBytes = 1064;  // firmware 3
constexpr size_t kMouseMatrixLongBytes = 1144;
constexpr size_t kMouseMacroArea = 1024;         // macro buffers come before the key codes
constexpr size_t kMouseSlots = 10;               // button slots per key mode
constexpr size_t kMouseIdentityBytes = 6;

struct MouseMatrixShape {
    size_t payloadBytes = 0;  // the key-matrix report without its id
    int keyModes = 0;         // key modes whose slots the report carries
};

// The shape for a firmware the program writes to (MsFw 3, 5, 7, 8, 9); none for another.
std::optional<MouseMatrixShape> MouseMatrixShapeOf(int msFw);

// Whether the identity copy overwrites any byte of slot `slot` (1..10, a button's matrix
// index) in key mode `mode` (from 0).
bool SlotHoldsIdentity(const MouseMatrixShape& shape, int mode, int slot);

}  // namespace pexon
