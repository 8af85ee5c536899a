/*
 * Maps a firmware number to its variant. The catalogue's matrix shape supplies the key modes and
 * payload size, and the switch supplies the rest. A firmware with no shape, or with a shape but no
 * case here, gets nullopt.
 */
#include "device/mouse/MouseReports.h"

namespace pexon {

std::optional<MouseVariant> MouseVariantOf(int msFw) {
    const std::optional<MouseMatrixShape> shape = MouseMatrixShapeOf(msFw);
    if (!shape) return std::nullopt;
    const int modes = shape->keyModes;
    const size_t bytes = shape->payloadBytes;
    switch (msFw) {
        case 3: return MouseVariant{"Apply_M_STD_8832_2", true, DpiForm::A, 6, 8, 0, false, modes, bytes};
        case 8: return MouseVariant{"Apply_M_STD_8832_3", true, DpiForm::A, 8, 7, 7, false, modes, bytes};
        case 5:
        // Firmwares 5 and 7 share one variant and differ only in the shape taken from the
        // catalogue.
        case 7: return MouseVariant{"Apply_M_AJ_8832_3", false, DpiForm::B, 8, 7, 8, true, modes, bytes};
        case 9: return MouseVariant{"Apply_M_AJ_8832_4", false, DpiForm::C, 8, 7, 8, true, modes, bytes};
        default: return std::nullopt;
    }
}

// Only these four stored values have codes; e.g. a stored 0x500 gives 3, while 0 or any other
// value gives 0.
uint8_t RateCodeOf(uint32_t storedRate) {
    switch (storedRate) {
        case 0x125: return 1;
        case 0x250: return 2;
        case 0x500: return 3;
        case 0x1000: return 4;
        default: return 0;
    }
}

}  // namespace pexon
