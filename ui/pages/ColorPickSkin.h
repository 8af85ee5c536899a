// Colour conversions the colour pickers need beyond the skin's: a Qt colour back to the
// program's 0x00BBGGRR value, and the pickers' ARGB palette and gradient values.
#pragma once

#include "platform/Types.h"

#include <QColor>

namespace pexon {

inline ColorRef ToColorRef(const QColor& colour) {
    return MakeRgb(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                   static_cast<uint8_t>(colour.blue()));
}

// An ARGB palette or gradient value (0xAARRGGBB) as a Qt colour.
inline QColor FromArgb(uint32_t argb) { return QColor::fromRgba(argb); }

}  // namespace pexon
