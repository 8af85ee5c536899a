/*
 * Gives the key-matrix report size and key-mode count for each mouse firmware the program writes,
 * and tells which slots lie under the identity copy.
 */
#include "catalogue/MouseMatrix.h"

namespace pexon {

std::optional<MouseMatrixShape> MouseMatrixShapeOf(int msFw) {
    switch (msFw) {
        case 3: return MouseMatrixShape{kMouseMatrixShortBytes, 1};
        case 8: return MouseMatrixShape{kMouseMatrixLongBytes, 1};
        case 5:
        case 7:
        case 9: return MouseMatrixShape{kMouseMatrixLongBytes, 3};
        default: return std::nullopt;
    }
}

bool SlotHoldsIdentity(const MouseMatrixShape& shape, int mode, int slot) {
    if (mode < 0 || mode >= shape.keyModes || slot < 1 || slot > int(kMouseSlots)) return false;
    const size_t slotEnd = kMouseMacroArea + (size_t(mode) * kMouseSlots + size_t(slot)) * 4;
    // slotEnd is the byte after the slot. Long report, mode 2: slot 9 ends at 1140, past 1138, so
    // slots 9 and 10 are covered; slot 8 ends at 1136 and is not.
    return shape.payloadBytes >= kMouseIdentityBytes && slotEnd > shape.payloadBytes - kMouseIdentityBytes;
}

}  // namespace pexon
