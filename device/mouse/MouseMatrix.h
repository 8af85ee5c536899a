// The key-matrix report (6): the macro buffers, then ten key codes per key mode, and the
// mouse's identity in the last six bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "catalogue/GlobalVars.h"
#include "device/mouse/MouseReports.h"
#include "macro/MacroList.h"
#include "profiles/Profile.h"

namespace pexon {

struct MatrixContext {
    // The catalogue's button tables: their matrix index puts a button in its slot.
    const KeyEntry (*buttons)[kMouseButtons] = nullptr;
    uint32_t sensorId = 0;     // for the DPI-lock code
    int macProtocol = 0;       // delay form of the macro buffers
    int bufferSize = 0;        // bytes per macro buffer
    int macroSlots = 0;        // buffer numbers handed out 1..macroSlots
    bool debug = false;        // log every converted buffer
};

// Builds the whole payload (variant.matrixBytes). Buffer numbers are handed out in `macros`
// (every dwBufferId is cleared first, so numbers left from an interrupted apply never point
// at a buffer this report does not carry); a macro that finds no room in the macro area gets
// none, and its buttons run nothing.
std::vector<uint8_t> BuildKeyMatrix(const ProfileMouse& ms, MacroList& macros, const MouseVariant& variant,
                                    const GeneralData& general, const MatrixContext& context);

}  // namespace pexon
