// What the colour pickers share: colour conversions between the program's 0x00BBGGRR values
// and Qt, the skin images, and centring a picker on the window it was opened from.
#pragma once

#include "platform/Types.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <string_view>

class QWidget;

namespace pexon {

inline QColor ToQColor(ColorRef colour) {
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline ColorRef ToColorRef(const QColor& colour) {
    return MakeRgb(static_cast<uint8_t>(colour.red()), static_cast<uint8_t>(colour.green()),
                   static_cast<uint8_t>(colour.blue()));
}

// An ARGB palette or gradient value (0xAARRGGBB) as a Qt colour.
inline QColor FromArgb(uint32_t argb) { return QColor::fromRgba(argb); }

// The pickers' own font: 14-pixel "MS Shell Dlg" of normal weight, or the sans-serif face
// the system puts in its place.
QFont PickerFont();

// skins/<name> in the program folder; a null image when it is missing or unreadable.
QImage LoadSkinImage(std::string_view name);

// Moves `dialog` so it is centred on the top-level window of `pOwner` (the screen when none).
void CentreOnOwner(QWidget& dialog, QWidget* pOwner);

}  // namespace pexon
